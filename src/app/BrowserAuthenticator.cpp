#include "app/BrowserAuthenticator.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QPointer>
#include <QUrlQuery>
#include <QUuid>

#include "app/StartRequests.h"
#include "platform/Async.h"
#include "platform/AsyncChannel.h"
#include "platform/Error.h"
#include "platform/LinkRules.h"

namespace vantora {

struct BrowserAuthenticator::Waiting {
    // What reaches the waiting sign-in: a callback to finish, or how the try of one without a
    // state ended (its failure; none when it finished the sign-in).
    struct Arrival {
        std::optional<QUrl> callback;
        std::exception_ptr failure;
    };
    AsyncChannel<Arrival> arrivals;
    // A callback without a state is being tried, or waits to be.
    bool tryingStateless = false;
};

namespace {

// Tries a callback without a state and tells the waiting sign-in how that ended.
template<typename Channel>
QCoro::Task<void> tryWithoutState(WebAuthenticator::Finish finish, QUrl callback,
                                  std::shared_ptr<Channel> arrivals) {
    std::exception_ptr failure;
    try {
        co_await finish(std::move(callback));
    } catch (...) {
        // Handed to the waiting sign-in, which tells a forged link from the user giving up.
        failure = std::current_exception();
    }
    arrivals->send({std::nullopt, failure});
}

} // namespace

BrowserAuthenticator::BrowserAuthenticator(StartRequests& requests,
                                           Opener opener,
                                           QObject* parent)
    : QObject(parent)
    , m_opener(std::move(opener)) {
    connect(&requests, &StartRequests::callbackReceived, this, &BrowserAuthenticator::received);
}

BrowserAuthenticator::~BrowserAuthenticator() {
    cancel();
}

void BrowserAuthenticator::received(const QUrl& url) {
    if (!m_pending || url.scheme().compare(m_scheme, Qt::CaseInsensitive) != 0) {
        return;
    }
    // A callback that carries a state belongs to another sign-in (or was forged) unless every
    // copy is ours.
    const QStringList states = QUrlQuery(url).allQueryItemValues(stateKey());
    const bool foreign = std::any_of(states.begin(), states.end(), [this](const QString& state) {
        return state != m_state;
    });
    if (foreign) {
        return;
    }
    // Any page may open links without a state, as many as it likes: one is tried at a time and
    // those that come meanwhile are dropped.
    if (states.isEmpty()) {
        if (m_pending->tryingStateless) {
            return;
        }
        m_pending->tryingStateless = true;
    }
    m_pending->arrivals.send({url, {}});
}

void BrowserAuthenticator::cancel() {
    if (m_pending) {
        m_pending->arrivals.close();
    }
    m_state.clear();
}

QCoro::Task<void> BrowserAuthenticator::authenticate(QUrl startURL, QString callbackScheme,
                                                     Finish finish) {
    if (!LinkRules::isWebLink(startURL)) {
        throw Error(QStringLiteral("The sign-in page is not a web page."));
    }
    // A sign-in started anew replaces one still waiting, which then ends as given up.
    cancel();
    auto pending = std::make_shared<Waiting>();
    m_pending = pending;
    m_scheme = callbackScheme;
    m_state = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QUrlQuery query(startURL);
    query.removeAllQueryItems(stateKey());
    query.addQueryItem(stateKey(), m_state);
    startURL.setQuery(query);
    if (!m_opener(startURL)) {
        m_pending.reset();
        throw Error(QStringLiteral("The browser could not be opened for signing in."));
    }
    const QPointer<BrowserAuthenticator> alive(this);
    for (;;) {
        auto next = pending->arrivals.receive();
        const std::optional<Waiting::Arrival> arrival = co_await std::move(next);
        if (!arrival) {
            throw CancelledError();
        }
        if (!arrival->callback) {
            // A callback without a state was tried: it ends the sign-in when it finished it.
            try {
                if (arrival->failure) {
                    std::rethrow_exception(arrival->failure);
                }
            } catch (const CancelledError&) {
                if (alive) {
                    release(pending);
                }
                throw;
            } catch (...) {
                // Any page may have opened it; the sign-in waits on for the browser.
                pending->tryingStateless = false;
                continue;
            }
            if (alive) {
                release(pending);
            }
            co_return;
        }
        // Only callbacks of this sign-in reach it, so one with a state has ours.
        if (QUrlQuery(*arrival->callback).hasQueryItem(stateKey())) {
            if (alive) {
                release(pending);
            }
            co_await finish(*arrival->callback);
            co_return;
        }
        // Tried beside the wait: the browser's own return is finished the moment it comes.
        fireAndForget(tryWithoutState(finish, *arrival->callback,
                                      std::shared_ptr<AsyncChannel<Waiting::Arrival>>(
                                          pending, &pending->arrivals)));
    }
}

void BrowserAuthenticator::release(const std::shared_ptr<Waiting>& pending) {
    if (m_pending == pending) {
        m_pending.reset();
        m_state.clear();
    }
}

} // namespace vantora
