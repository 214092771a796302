/*
 * Collapses a burst of requests into one due() signal: the first starts a zero-length timer, and
 * the rest return early until it fires.
 */
#include "ui/domain/NextTurn.h"

#include <QTimer>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"

namespace vantora {

NextTurn::NextTurn(QObject* parent)
    : QObject(parent) {}

void NextTurn::request() {
    if (m_queued) {
        return;
    }
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a request made by a slot of due() queues another turn.
        m_queued = false;
        emit due();
    });
}

void NextTurn::follow(const Observable& observable) {
    connect(&observable, &Observable::changed, this, &NextTurn::request);
}

void NextTurn::followStores(const AnalysisSession& session) {
    follow(session.ranks());
    follow(session.searchTops());
    follow(session.popularity());
    follow(session.appInfo());
}

} // namespace vantora
