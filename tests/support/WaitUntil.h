#pragma once

#include <functional>

namespace vantora::test {

// Runs the event loop until the condition holds, sleeping while no event is due; false when it
// still does not hold after a minute, a bound far beyond any wait of a healthy test.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 60000);

} // namespace vantora::test
