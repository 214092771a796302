#pragma once

#include <qcorotask.h>

#include "platform/WireOutcome.h"
#include "platform/WireRequest.h"

namespace vantora {

// One connection manager of the network library, kept by one HTTP client. Use it on the thread
// that made it; destroying it ends its running exchanges as Stopped or Abandoned.
class WireClient {
public:
    virtual ~WireClient() = default;
    virtual QCoro::Task<WireOutcome> exchange(WireRequest request) = 0;
};

} // namespace vantora
