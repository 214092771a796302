#pragma once

#include "platform/NetworkLibrary.h"

namespace vantora {

// The network library over Qt's network module.
class QtNetworkLibrary final : public NetworkLibrary {
public:
    explicit QtNetworkLibrary(NetworkHost host);

    std::unique_ptr<WireClient> makeClient() override;
    void lookUpHost(const QString& host, QObject* context,
                    std::function<void(bool found)> done) override;

private:
    NetworkHost m_host;
};

} // namespace vantora
