// A figures file's rows read straight from their text: whatever that reading makes of the
// elements of an array, the general JSON reading must make of them too.
#include <QJsonArray>

#include "FuzzInput.h"
#include "reports/DailyMetricJsonRows.h"

using namespace vantora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray elements = fuzz::bytes(data, size);
    const std::optional<QList<DailyMetric>> direct = DailyMetricJsonRows::read(elements);
    if (!direct) {
        return 0;
    }
    QList<DailyMetric> general;
    try {
        for (const QJsonValue& row : parseJsonArray('[' + elements + ']')) {
            general.append(DailyMetric::fromJson(row.toObject()));
        }
    } catch (const Error& error) {
        qFatal("rows read directly are refused by the general reader: %s", error.what());
    }
    if (general != *direct) {
        qFatal("rows read directly differ from the general reading");
    }
    return 0;
}
