#pragma once

#include <functional>
#include <utility>

namespace vantora {

// Runs an action when it goes out of scope, however the scope is left. Unlike a guard templated
// on its lambda, its type has linkage, so a coroutine may keep one across its suspensions
// wherever its source file ends up compiled.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action)
        : m_action(std::move(action)) {}
    ~ScopeExit() {
        if (m_action)
            m_action();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_action;
};

} // namespace vantora
