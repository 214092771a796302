#pragma once

#include <coroutine>
#include <deque>
#include <optional>

#include <qcorotask.h>

namespace vantora {

// An unbounded first-in-first-out queue between tasks on one thread. receive() waits for the
// next value and gives nullopt once the channel is closed and drained. One receiver at a time.
template<typename T>
class AsyncChannel {
public:
    void send(T value) {
        if (m_closed) {
            return;
        }
        m_values.push_back(std::move(value));
        wakeReceiver();
    }

    void close() {
        m_closed = true;
        wakeReceiver();
    }

    bool isClosed() const { return m_closed; }
    bool isEmpty() const { return m_values.empty(); }

    QCoro::Task<std::optional<T>> receive() {
        while (m_values.empty() && !m_closed) {
            co_await Waiter{this};
        }
        if (m_values.empty()) {
            co_return std::nullopt;
        }
        T value = std::move(m_values.front());
        m_values.pop_front();
        co_return value;
    }

private:
    struct Waiter {
        AsyncChannel* channel;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { channel->m_receiver = handle; }
        void await_resume() const noexcept {}
    };

    void wakeReceiver() {
        if (auto handle = std::exchange(m_receiver, nullptr)) {
            handle.resume();
        }
    }

    std::deque<T> m_values;
    std::coroutine_handle<> m_receiver = nullptr;
    bool m_closed = false;
};

} // namespace vantora
