/*
 * Collects the refresh log's messages through a Qt message handler and passes other messages to
 * the handler that was there before. The state is static because the handler is a plain function,
 * so only one instance may live at a time: a second would save record as its own predecessor and
 * call itself endlessly.
 */
#include "support/ui/RefreshCount.h"

#include <cstring>

#include "platform/RefreshLog.h"

namespace vantora::test {

RefreshCount::RefreshCount() {
    clear();
    s_previous = qInstallMessageHandler(record);
    QLoggingCategory::setFilterRules(QStringLiteral("vantora.ui.refresh.debug=true"));
}

RefreshCount::~RefreshCount() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(s_previous);
}

QStringList RefreshCount::views() const {
    const QMutexLocker locked(&s_lock);
    return s_views;
}

void RefreshCount::clear() {
    const QMutexLocker locked(&s_lock);
    s_views.clear();
}

void RefreshCount::record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category != nullptr &&
        std::strcmp(context.category, refreshLog().categoryName()) == 0) {
        // Messages can come from any thread, so the list is locked.
        const QMutexLocker locked(&s_lock);
        s_views.append(text);
        return;
    }
    if (s_previous != nullptr) {
        s_previous(type, context, text);
    }
}

} // namespace vantora::test
