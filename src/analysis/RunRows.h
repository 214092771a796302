#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QUuid>
#include <QMetaObject>
#include <QPromise>
#include <QSet>

#include <qcorotask.h>

#include "plan/KeywordRow.h"
#include "platform/Observable.h"

namespace vantora {

class AnalysisRun;
class KeywordResult;
class ModelContext;
class PersistentModel;
struct RunReading;

// The keyword rows of one stored run, for the views that show them. They are read from the
// run's results once and kept: a tick changes the kept row only, so ticking a search in a run
// of thousands does not read and score every result again. Any other change of the run or of
// one of its results has them read afresh at the next rows(). changed() follows every change
// of the rows. User-interface thread only.
class RunRows : public Observable, public std::enable_shared_from_this<RunRows> {
    Q_OBJECT

public:
    explicit RunRows(std::shared_ptr<AnalysisRun> run, QObject* parent = nullptr);

    // The rows every view of the run shares while one holds them, made on first asking.
    static std::shared_ptr<RunRows> of(const std::shared_ptr<AnalysisRun>& run);

    // The rows, read again first when they are out of date (for a large run, the rows as they
    // were until the worker's are in).
    const QList<KeywordRow>& rows();
    // Whether the rows are current, so that rows() reads nothing.
    bool isRead() const { return m_read; }
    // Whether rows() gives rows without reading the store: they are current, or they are a
    // large run's rows as they were while a worker scores its change.
    bool hasRows() const;
    // Whether reading the rows would wait on the store file or score so many results that it
    // belongs off this thread.
    bool readsAside(ModelContext& context) const;
    // Reads the run's results from the store and scores them on worker threads, so that a run
    // of thousands keeps this thread free; changed() follows. Nothing is read when the rows are
    // current. A change of the run meanwhile has them scored again. False when the store file
    // could not be read: the rows are then those of the results memory holds. Askers while a
    // read is under way share it.
    QCoro::Task<bool> readInBackground(ModelContext& context);
    // Starts that read for a screen not made yet, so that the rows are on their way while the
    // program waits for something else; the screen's own readInBackground() joins it.
    void readAhead(ModelContext& context);
    // Stops a read readAhead() started that no view has joined: the rows it read are dropped
    // unfiled and nothing is scored. A read a view waits for goes on.
    void dropReadAhead();
    // Whether a read of the store is under way.
    bool isReading() const { return m_reading.has_value(); }

    // Runs of this many results and more are scored on a worker.
    static constexpr qsizetype asideResults = 2000;

private:
    // The read under way, started when none is; stop is set to that read's flag.
    QFuture<bool> startRead(ModelContext& context, std::shared_ptr<std::atomic<bool>>& stop);
    static QCoro::Task<void> readOnce(std::shared_ptr<RunRows> self, ModelContext& context,
                                      std::shared_ptr<QPromise<bool>> done,
                                      std::shared_ptr<std::atomic<bool>> stop);
    // Scores copies of the run's results on workers until the rows are current again.
    QCoro::Task<void> scoreAside();
    // Rows scored on workers from the results a read of the store gave, before they were filed.
    struct EarlyRows;
    // Takes those rows when the run's filed results are the ones read, in the order read, and
    // nothing changed since the read began; false, with nothing taken, otherwise.
    QCoro::Task<bool> takeEarly(std::shared_ptr<EarlyRows> early, quint64 changes);
    // The reading's rows, decoded in parts and weighed on workers with no step on this thread
    // between them. It touches no member, so the rows being gone by the answer harms nothing.
    static QFuture<QList<KeywordRow>> score(std::shared_ptr<const RunReading> reading);
    // Fewer results than this are not worth a worker of their own.
    static constexpr qsizetype decodedPerPart = 500;
    static QCoro::Task<void> rescore(std::shared_ptr<RunRows> self);
    void take(QList<KeywordRow> rows);
    void followResults();
    void resultChanged(const KeywordResult& result);
    // Carries a changed tick of the result into the kept rows; false when its tick is what
    // the rows show, so that the change was something else.
    bool takeTick(const KeywordResult& result);
    void outOfDate();

    std::shared_ptr<AnalysisRun> m_run;
    QList<KeywordRow> m_rows;
    // Where each result's rows are among m_rows.
    QMultiHash<QUuid, qsizetype> m_places;
    bool m_read = false;
    // Whether the rows were ever read, and whether a worker is scoring them again now.
    bool m_everRead = false;
    bool m_rescoring = false;
    // Counts the changes that put the rows out of date, so a read on a worker knows its age.
    quint64 m_changes = 0;
    // The read under way and its flag to stop, and whether a view waits for it.
    std::optional<QFuture<bool>> m_reading;
    std::shared_ptr<std::atomic<bool>> m_readStop;
    bool m_readJoined = false;
    QList<QMetaObject::Connection> m_links;
    // The results followed: whether the rows carry each one's tick, and whether it tells by a
    // connection of its own rather than through its context.
    struct Followed {
        bool holdsTick = false;
        bool alone = false;
    };
    QHash<const PersistentModel*, Followed> m_followed;
    // Ticks made while the rows were out of date, by search id, for the rows read next.
    QHash<QUuid, bool> m_ticksMeanwhile;
};

} // namespace vantora
