// The drafts, publish log and report figures the program keeps as JSON files.
#include "FuzzInput.h"
#include "connect/FieldDiff.h"
#include "connect/LocalePreview.h"
#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "plan/PlanDraft.h"
#include "platform/JsonDecode.h"
#include "reports/DailyMetric.h"
#include "reports/FinanceData.h"

using namespace vantora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto selected = fuzz::select(data, size, 7);
    const unsigned choice = selected.choice;
    const QByteArray& input = selected.input;
    QJsonObject object;
    try {
        object = parseJsonObject(input);
    } catch (const Error&) {
        return 0;
    }
    switch (choice) {
    case 0: fuzz::readAndReadBack<PlanDraft>(object); break;
    case 1: fuzz::readAndReadBack<PublishLogEntry>(object); break;
    case 2: fuzz::readAndReadBack<FieldDiff>(object); break;
    case 3: fuzz::readAndReadBack<LocalePreview>(object); break;
    case 4: fuzz::readAndReadBack<PublishPreview>(object); break;
    case 5: fuzz::readAndReadBack<DailyMetric>(object); break;
    default: fuzz::readAndReadBack<FinanceData>(object); break;
    }
    return 0;
}
