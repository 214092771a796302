#include "app/BrowserAuthenticator.h"

#include <algorithm>

#include <QPointer>
#include <QUrlQuery>
#include <QUuid>

#include "app/StartRequests.h"
#include "platform/Error.h"
#include "platform/LinkRules.h"

namespace vantora {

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
    m_pending->send(url);
}

void BrowserAuthenticator::cancel() {
    if (m_pending) {
        m_pending->close();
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
    auto pending = std::make_shared<AsyncChannel<QUrl>>();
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
        auto next = pending->receive();
        const std::optional<QUrl> callback = co_await std::move(next);
        if (!callback) {
            throw CancelledError();
        }
        // Only callbacks of this sign-in reach its channel, so one with a state has ours.
        if (QUrlQuery(*callback).hasQueryItem(stateKey())) {
            if (alive) {
                release(pending);
            }
            co_await finish(*callback);
            co_return;
        }
        try {
            co_await finish(*callback);
        } catch (const CancelledError&) {
            if (alive) {
                release(pending);
            }
            throw;
        } catch (...) {
            // Any page may have opened it; the sign-in waits on for the browser.
            if (pending->isClosed()) {
                throw CancelledError();
            }
            continue;
        }
        if (alive) {
            release(pending);
        }
        co_return;
    }
}

void BrowserAuthenticator::release(const std::shared_ptr<AsyncChannel<QUrl>>& pending) {
    if (m_pending == pending) {
        m_pending.reset();
        m_state.clear();
    }
}

} // namespace vantora
