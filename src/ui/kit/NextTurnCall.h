#pragma once

#include <functional>

class QObject;

namespace vantora {

// Calls a function once at the next turn of the event loop however often it was asked for
// meanwhile, so a burst of store changes rebuilds a view once. Nothing runs once the context
// object is gone.
class NextTurnCall {
public:
    NextTurnCall(QObject* context, std::function<void()> call);

    void request();

private:
    QObject* m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};

} // namespace vantora
