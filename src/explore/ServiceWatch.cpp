#include "explore/ServiceWatch.h"

#include <algorithm>
#include <chrono>

#include <QTimer>

#include "appstore/AppStoreClient.h"

namespace vantora {

struct ServiceWatch::State {
    explicit State(CancellationToken watchToken)
        : token(std::move(watchToken)) {}

    void sent() {
        ++onTheirWay;
        // Later requests sent meanwhile go on with the count the first one started.
        if (!heard && !gaveUp && !silence.isActive()) {
            silence.start();
        }
    }

    void ended(bool answered) {
        onTheirWay = std::max(onTheirWay - 1, 0);
        if (answered) {
            heard = true;
            silence.stop();
        } else if (onTheirWay == 0) {
            silence.stop();
        }
    }

    CancellationToken token;
    // Silence is counted on the wall clock, as the transfers' own time-outs are.
    QTimer silence;
    int onTheirWay = 0;
    bool heard = false;
    bool gaveUp = false;
};

ServiceWatch::ServiceWatch(const AppStoreClient& client, QUrl service, CancellationToken cancel,
                           double seconds)
    : m_client(client)
    , m_service(std::move(service))
    , m_cancel(std::move(cancel))
    , m_state(std::make_shared<State>(m_token)) {
    m_cancelId = m_cancel.onCancel([token = m_token] { token.cancel(); });
    QTimer& silence = m_state->silence;
    silence.setSingleShot(true);
    silence.setInterval(
        std::chrono::milliseconds(qint64(std::clamp(seconds, 0.0, 86400.0) * 1000)));
    // The timer lives in the state, so the state outlives every call of this.
    QObject::connect(&silence, &QTimer::timeout, &silence, [state = m_state.get()] {
        state->gaveUp = true;
        state->token.cancel();
    });
}

ServiceWatch::~ServiceWatch() {
    m_cancel.removeCallback(m_cancelId);
}

RequestEvents ServiceWatch::requestEvents() const {
    // A request that outlives the watch tells no one.
    const std::weak_ptr<State> state = m_state;
    return RequestEvents{[state] {
                             if (const auto alive = state.lock()) {
                                 alive->sent();
                             }
                         },
                         [state](bool answered) {
                             if (const auto alive = state.lock()) {
                                 alive->ended(answered);
                             }
                         }};
}

void ServiceWatch::failed() {
    if (!m_state->gaveUp && !m_cancel.isCancelled() && m_client.isUnreachable(m_service)) {
        m_state->gaveUp = true;
        m_state->silence.stop();
        m_token.cancel();
    }
}

bool ServiceWatch::gaveUp() const {
    return m_state->gaveUp && !m_cancel.isCancelled();
}

} // namespace vantora
