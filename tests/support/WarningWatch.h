#pragma once

#include <atomic>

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

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<bool> s_warned{false};
};

} // namespace vantora::test
