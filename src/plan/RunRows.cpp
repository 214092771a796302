#include "plan/RunRows.h"

#include <utility>

#include <QSet>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"

namespace vantora {

RunRows::RunRows(std::shared_ptr<AnalysisRun> run, QObject* parent)
    : Observable(parent)
    , m_run(std::move(run)) {
    // The run tells of results added or removed and of its own weights and listing.
    connect(m_run.get(), &Observable::changed, this, &RunRows::outOfDate);
}

const QList<KeywordRow>& RunRows::rows() {
    if (!m_read) {
        m_rows = KeywordRow::rows(*m_run);
        m_read = true;
        m_places.clear();
        m_places.reserve(m_rows.size());
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            m_places.insert(m_rows[index].id, index);
        }
        followResults();
    }
    return m_rows;
}

void RunRows::followResults() {
    for (const QMetaObject::Connection& link : std::as_const(m_links)) {
        disconnect(link);
    }
    m_links.clear();
    m_tickHolders.clear();
    QSet<QUuid> seen;
    for (const std::shared_ptr<KeywordResult>& result : m_run->keywords()) {
        const KeywordResult* raw = result.get();
        // Of two results with one id, the rows take the tick of the first.
        if (!seen.contains(raw->id())) {
            seen.insert(raw->id());
            m_tickHolders.insert(raw);
        }
        m_links.append(
            connect(raw, &Observable::changed, this, [this, raw] { resultChanged(*raw); }));
    }
}

void RunRows::resultChanged(const KeywordResult& result) {
    if (!m_read || !m_tickHolders.contains(&result)) {
        m_read = false;
        notifyChanged();
        return;
    }
    bool ticked = false;
    for (auto place = m_places.constFind(result.id());
         place != m_places.cend() && place.key() == result.id(); ++place) {
        KeywordRow& row = m_rows[*place];
        if (row.selected != result.selected()) {
            row.selected = result.selected();
            ticked = true;
        }
    }
    if (!ticked) {
        // A new judgement, text or score: read and score the run again.
        m_read = false;
    }
    notifyChanged();
}

void RunRows::outOfDate() {
    m_read = false;
    notifyChanged();
}

} // namespace vantora
