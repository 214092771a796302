// Tab-separated analytics reports, as downloaded and unpacked.
#include "FuzzInput.h"
#include "reports/TabSeparatedText.h"

// Whatever the text, each parsed row has to yield exactly one record; a mismatch aborts through
// qFatal, which the fuzzer then reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(vantora::fuzz::bytes(data, size));
    const vantora::TabSeparatedText table = vantora::parseTabSeparated(text);
    const QList<vantora::ReportRecord> records = vantora::tabSeparatedRecords(table);
    if (records.size() != table.rows.size())
        qFatal("records and rows differ in number");
    return 0;
}
