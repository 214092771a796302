/*
 * Collects Qt warnings by swapping in its own message handler for the object's life. The handler
 * is a plain function, so its state is static and shared: a new watch clears it, and two must not
 * overlap.
 */
#include "support/WarningWatch.h"

namespace vantora::test {

WarningWatch::WarningWatch() {
    s_warned = false;
    {
        const QMutexLocker locked(&s_lock);
        s_texts.clear();
    }
    // Installed after the clearing, so no early warning is lost; messages are not passed on to the
    // previous handler.
    s_previous = qInstallMessageHandler(record);
}

WarningWatch::~WarningWatch() {
    qInstallMessageHandler(s_previous);
}

QStringList WarningWatch::warnings() const {
    const QMutexLocker locked(&s_lock);
    QStringList shown;
    for (const QString& text : s_texts) {
        // Filtered only here: such a text still makes sawWarning() true.
        if (!text.startsWith(QStringLiteral("This plugin does not support"))) {
            shown.append(text);
        }
    }
    return shown;
}

void WarningWatch::record(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) {
        s_warned = true;
        const QMutexLocker locked(&s_lock);
        s_texts.append(text);
    }
}

} // namespace vantora::test
