/*
 * Makes wire clients, each with its own copy of the host, and looks up host names through
 * QHostInfo.
 */
#include "network/QtNetworkLibrary.h"

#include <utility>

#include <QHostInfo>

#include "network/QtWireClient.h"

namespace vantora {

QtNetworkLibrary::QtNetworkLibrary(NetworkHost host)
    : m_host(host) {}

std::unique_ptr<WireClient> QtNetworkLibrary::makeClient() {
    return std::make_unique<QtWireClient>(m_host);
}

void QtNetworkLibrary::lookUpHost(const QString& host, QObject* context,
                                  std::function<void(bool found)> done) {
    // Qt drops the callback if context is destroyed first, so done may never run.
    QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
        done(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
    });
}

} // namespace vantora
