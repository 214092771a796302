#pragma once

#include <atomic>

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace vantora::test {

// Warnings seen on any thread while one is alive.
class WarningWatch {
public:
    WarningWatch();
    ~WarningWatch();
    WarningWatch(const WarningWatch&) = delete;
    WarningWatch& operator=(const WarningWatch&) = delete;

    bool sawWarning() const { return s_warned.load(); }
    // The warnings' texts, in the order they came, without those of the test's offscreen
    // platform, which a desktop never prints.
    QStringList warnings() const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<bool> s_warned{false};
    static inline QMutex s_lock;
    static inline QStringList s_texts;
};

} // namespace vantora::test
