#pragma once

#include <functional>

#include <qcorotask.h>

namespace vantora {

class Observable;

// Waits until the condition no longer holds, the seconds on the current Clock have passed, or
// the observable is gone. The condition is looked at again after each changed() of the
// observable, so the wait ends one event-loop turn after the change that ends it rather than at
// the next tick of a poll. The condition must stay safe to call after the observable is gone.
QCoro::Task<void> waitWhileObserved(Observable& observable, std::function<bool()> condition,
                                    double seconds);

} // namespace vantora
