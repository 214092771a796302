#include "support/WarningWatch.h"

namespace vantora::test {

WarningWatch::WarningWatch() {
    s_warned = false;
    s_previous = qInstallMessageHandler(record);
}

WarningWatch::~WarningWatch() {
    qInstallMessageHandler(s_previous);
}

void WarningWatch::record(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg) {
        s_warned = true;
    }
}

} // namespace vantora::test
