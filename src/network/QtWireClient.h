#pragma once

#include <memory>

#include "platform/NetworkLibrary.h"
#include "platform/WireClient.h"

class QNetworkAccessManager;

namespace vantora {

// Exchanges over one QNetworkAccessManager. Redirects are left to the HTTP client, which keeps
// them on the request's origin.
class QtWireClient final : public WireClient {
public:
    explicit QtWireClient(NetworkHost host);
    ~QtWireClient() override;
    QtWireClient(const QtWireClient&) = delete;
    QtWireClient& operator=(const QtWireClient&) = delete;

    QCoro::Task<WireOutcome> exchange(WireRequest request) override;

private:
    NetworkHost m_host;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace vantora
