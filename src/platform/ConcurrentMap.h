#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QList>

#include <qcorotask.h>

#include "platform/AsyncChannel.h"
#include "platform/Error.h"

namespace vantora {

// What one element of a concurrent map ended with: the transform's value, or what it threw.
// A transform without a value (Task<void>) gives a bare success.
template<typename T>
class MapOutcome {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    static MapOutcome success(Value value) {
        MapOutcome outcome;
        outcome.m_value = std::move(value);
        return outcome;
    }
    static MapOutcome failure(std::exception_ptr error) {
        MapOutcome outcome;
        outcome.m_error = std::move(error);
        return outcome;
    }

    bool isSuccess() const { return !m_error; }
    // The value of a success; rethrows the failure otherwise.
    const Value& value() const {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        return *m_value;
    }
    const std::exception_ptr& error() const { return m_error; }

private:
    std::optional<Value> m_value;
    std::exception_ptr m_error;
};

namespace detail {

template<typename T, typename R, typename Transform>
QCoro::Task<void> runMapChild(Transform* transform, T item, qsizetype index,
                              std::vector<std::optional<MapOutcome<R>>>* cells,
                              AsyncChannel<qsizetype>* finished) {
    try {
        // Called inside the try: a transform that throws before it returns a task costs only
        // its own element, and its slot is still reported as finished.
        auto pending = (*transform)(std::move(item));
        if constexpr (std::is_void_v<R>) {
            co_await std::move(pending);
            (*cells)[size_t(index)] = MapOutcome<R>::success({});
        } else {
            R value = co_await std::move(pending);
            (*cells)[size_t(index)] = MapOutcome<R>::success(std::move(value));
        }
    } catch (...) {
        (*cells)[size_t(index)] = MapOutcome<R>::failure(std::current_exception());
    }
    finished->send(index);
}

template<typename T, typename R>
using MapTransform = std::function<QCoro::Task<R>(T)>;

template<typename T, typename R>
QCoro::Task<QList<MapOutcome<R>>> concurrentMapOf(QList<T> items, int limit,
                                                  std::function<void(int done, int total)> progress,
                                                  MapTransform<T, R> transform) {
    QList<MapOutcome<R>> results;
    const qsizetype total = items.size();
    if (total == 0) {
        co_return results;
    }
    const qsizetype width = limit > 1 ? limit : 1;
    std::vector<std::optional<MapOutcome<R>>> cells(static_cast<size_t>(total));
    AsyncChannel<qsizetype> finished;
    std::vector<QCoro::Task<void>> children;
    children.reserve(static_cast<size_t>(total));
    qsizetype next = 0;
    auto start = [&]() {
        children.push_back(
            detail::runMapChild<T, R>(&transform, items[next], next, &cells, &finished));
        ++next;
    };
    while (next < std::min(total, width)) {
        start();
    }
    int done = 0;
    while (done < total) {
        const std::optional<qsizetype> index = co_await finished.receive();
        if (!index) {
            break;
        }
        ++done;
        if (progress) {
            progress(done, int(total));
        }
        if (next < total) {
            start();
        }
    }
    for (auto& child : children) {
        co_await std::move(child);
    }
    results.reserve(total);
    for (auto& cell : cells) {
        results.append(cell ? std::move(*cell)
                            : MapOutcome<R>::failure(std::make_exception_ptr(CancelledError())));
    }
    co_return results;
}

} // namespace detail

// Runs an asynchronous transform over every element with at most `limit` (at least 1) running
// at a time, starting the next element as soon as one finishes. Answers one outcome per
// element in input order, whatever the order of completion; a failing element costs only its
// own entry. progress(done, total) is called once per completion, from this task only.
// The transform is held as a std::function so that no coroutine frame holds a caller's lambda,
// whose type has no linkage.
template<typename T, typename Transform,
         typename R = typename std::invoke_result_t<Transform, T>::value_type>
QCoro::Task<QList<MapOutcome<R>>> concurrentMap(QList<T> items, int limit,
                                                std::function<void(int done, int total)> progress,
                                                Transform transform) {
    return detail::concurrentMapOf<T, R>(std::move(items), limit, std::move(progress),
                                         detail::MapTransform<T, R>(std::move(transform)));
}

} // namespace vantora
