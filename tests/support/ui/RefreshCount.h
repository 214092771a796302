#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace vantora::test {

// The views that redraw while one is alive, by class name, as they tell the refresh channel.
class RefreshCount {
public:
    RefreshCount();
    ~RefreshCount();
    RefreshCount(const RefreshCount&) = delete;
    RefreshCount& operator=(const RefreshCount&) = delete;

    // Each redraw since the count began or was last cleared, in order.
    QStringList views() const;
    void clear();

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_lock;
    static inline QStringList s_views;
};

} // namespace vantora::test
