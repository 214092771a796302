#include "explore/ServiceWatch.h"

#include <algorithm>
#include <chrono>

#include <QTimer>

#include "appstore/AppStoreClient.h"

namespace vantora {

struct ServiceWatch::State {
    bool gaveUp = false;
};

ServiceWatch::ServiceWatch(const AppStoreClient& client, QUrl service, CancellationToken cancel,
                           double seconds)
    : m_client(client)
    , m_service(std::move(service))
    , m_cancel(std::move(cancel))
    , m_state(std::make_shared<State>())
    , m_silence(std::make_unique<QTimer>()) {
    m_cancelId = m_cancel.onCancel([token = m_token] { token.cancel(); });
    // Silence is counted on the wall clock, as the transfers' own time-outs are.
    m_silence->setSingleShot(true);
    m_silence->setInterval(std::chrono::milliseconds(qint64(std::clamp(seconds, 0.0, 86400.0) * 1000)));
    QObject::connect(m_silence.get(), &QTimer::timeout, m_silence.get(),
                     [state = m_state, token = m_token] {
                         state->gaveUp = true;
                         token.cancel();
                     });
    m_silence->start();
}

ServiceWatch::~ServiceWatch() {
    m_cancel.removeCallback(m_cancelId);
}

void ServiceWatch::heard() {
    m_silence->stop();
}

void ServiceWatch::failed() {
    if (!m_state->gaveUp && !m_cancel.isCancelled() && m_client.isUnreachable(m_service)) {
        m_state->gaveUp = true;
        m_silence->stop();
        m_token.cancel();
    }
}

bool ServiceWatch::gaveUp() const {
    return m_state->gaveUp && !m_cancel.isCancelled();
}

} // namespace vantora
