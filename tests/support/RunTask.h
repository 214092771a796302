#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <QEventLoop>

#include <qcorotask.h>

namespace vantora::test {

namespace detail {

// Holds what a task ended with; QCoro::waitFor would swallow a failure and never return.
template<typename T>
struct TaskOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr failure;
    bool done = false;
};

template<typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, TaskOutcome<T>* outcome, QEventLoop* loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace(true);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
    loop->quit();
}

} // namespace detail

// Runs a coroutine to completion on a nested event loop and returns its result (or rethrows).
template<typename T>
T runTask(QCoro::Task<T> task) {
    QEventLoop loop;
    detail::TaskOutcome<T> outcome;
    auto settling = detail::settle(std::move(task), &outcome, &loop);
    if (!outcome.done) {
        loop.exec();
    }
    if (outcome.failure) {
        std::rethrow_exception(outcome.failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome.value);
    }
}

} // namespace vantora::test
