#pragma once

#include <memory>

#include <QList>
#include <QMultiHash>
#include <QUuid>
#include <QMetaObject>
#include <QSet>

#include "plan/KeywordRow.h"
#include "platform/Observable.h"

namespace vantora {

class AnalysisRun;
class KeywordResult;

// The keyword rows of one stored run, for the views that show them. They are read from the
// run's results once and kept: a tick changes the kept row only, so ticking a search in a run
// of thousands does not read and score every result again. Any other change of the run or of
// one of its results has them read afresh at the next rows(). changed() follows every change
// of the rows. User-interface thread only.
class RunRows : public Observable {
    Q_OBJECT

public:
    explicit RunRows(std::shared_ptr<AnalysisRun> run, QObject* parent = nullptr);

    // The rows, read again first when they are out of date.
    const QList<KeywordRow>& rows();

private:
    void followResults();
    void resultChanged(const KeywordResult& result);
    void outOfDate();

    std::shared_ptr<AnalysisRun> m_run;
    QList<KeywordRow> m_rows;
    // Where each result's rows are among m_rows.
    QMultiHash<QUuid, qsizetype> m_places;
    bool m_read = false;
    QList<QMetaObject::Connection> m_links;
    // The results whose tick the rows carry.
    QSet<const KeywordResult*> m_tickHolders;
};

} // namespace vantora
