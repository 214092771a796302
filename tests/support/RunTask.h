#pragma once

#include <utility>

#include <qcorotask.h>

namespace vantora::test {

// Runs a coroutine to completion on a nested event loop and returns its result (or rethrows).
template<typename T>
T runTask(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace vantora::test
