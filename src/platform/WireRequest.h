#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QUrl>

#include "platform/WireStop.h"

namespace vantora {

// One request as the network library sends it: checked, its header fields merged, and its
// bounds decided by the HTTP client.
struct WireRequest {
    QUrl url;
    QByteArray method;
    // Each name once, its values joined.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // How long the server may stay silent, how long making a new connection may take, and how
    // long the whole exchange may last.
    std::chrono::milliseconds silence{0};
    std::chrono::milliseconds connectBound{0};
    std::chrono::milliseconds deadline{0};
    qint64 maxBodyBytes = 0;
    std::shared_ptr<WireStop> stop = std::make_shared<WireStop>();
};

} // namespace vantora
