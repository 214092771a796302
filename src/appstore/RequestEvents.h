#pragma once

#include <functional>

namespace vantora {

// What a caller hears of each request the App Store client sends for it, on the client's
// thread: when the request goes out, after any wait for a turn of a limiter, and how it ends,
// answered with an HTTP status of any kind or not answered at all. Either may be left empty.
struct RequestEvents {
    std::function<void()> sent;
    std::function<void(bool answered)> ended;
};

} // namespace vantora
