#pragma once

#include <memory>

#include <QUrl>

#include "appstore/RequestEvents.h"
#include "platform/CancellationToken.h"

namespace vantora {

class AppStoreClient;

// Watches one App Store service while an exploration asks it. The token it gives the requests
// ends when the user cancels, when a failed request finds the service out of reach, or when the
// service, never heard yet, has left the requests sent to it unanswered for the given seconds
// (a network that drops its packets never refuses), so an exploration whose service is gone
// ends within that bound. Silence is counted only while one of the requests is on its way: a
// wait for a turn of the client's limiter, which other work may hold for a minute, says nothing
// of the service. Once the service has answered, its pace (rate limits, throttling) is the
// client's business.
class ServiceWatch {
public:
    ServiceWatch(const AppStoreClient& client, QUrl service, CancellationToken cancel,
                 double seconds);
    ~ServiceWatch();
    ServiceWatch(const ServiceWatch&) = delete;
    ServiceWatch& operator=(const ServiceWatch&) = delete;

    // For the requests to the service: cancelled by the user, or when the watch gives up.
    CancellationToken token() const { return m_token; }
    // For the requests to the service too: the client tells through them when each is sent and
    // whether it was answered, which counts the silence.
    RequestEvents requestEvents() const;
    // A request to it failed: the watch gives up when the client found the service out of reach.
    void failed();
    // Whether the watch gave up on the service; a cancel by the user is not giving up.
    bool gaveUp() const;

private:
    struct State;

    const AppStoreClient& m_client;
    QUrl m_service;
    CancellationToken m_cancel;
    CancellationToken m_token;
    CancellationToken::CallbackId m_cancelId = 0;
    std::shared_ptr<State> m_state;
};

} // namespace vantora
