#include "analysis/RunRows.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include <QFuture>
#include <QPromise>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "plan/RunReading.h"
#include "platform/Async.h"
#include "platform/HeapPages.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/EntityTable.h"
#include "platform/persistence/ModelContext.h"
#include "platform/persistence/RelationRead.h"

namespace vantora {

RunRows::RunRows(std::shared_ptr<AnalysisRun> run, QObject* parent)
    : Observable(parent)
    , m_run(std::move(run)) {
    // The run tells of results added or removed and of its own weights and listing.
    connect(m_run.get(), &Observable::changed, this, &RunRows::outOfDate);
}

std::shared_ptr<RunRows> RunRows::of(const std::shared_ptr<AnalysisRun>& run) {
    // Each entry's rows hold their run, so no other run can come to live at a held key.
    static QHash<const AnalysisRun*, std::weak_ptr<RunRows>> shared;
    if (std::shared_ptr<RunRows> rows = shared.value(run.get()).lock()) {
        return rows;
    }
    for (auto entry = shared.begin(); entry != shared.end();) {
        entry = entry->expired() ? shared.erase(entry) : std::next(entry);
    }
    auto rows = std::make_shared<RunRows>(run);
    shared.insert(run.get(), rows);
    return rows;
}

const QList<KeywordRow>& RunRows::rows() {
    if (!m_read) {
        // Scoring thousands of results here would hold the window for a fifth of a second on
        // every change; the screen keeps the rows it has until the worker's arrive.
        if (m_everRead && m_run->keywords().size() >= asideResults) {
            if (std::shared_ptr<RunRows> self = weak_from_this().lock()) {
                if (!m_rescoring) {
                    fireAndForget(rescore(std::move(self)));
                }
                return m_rows;
            }
        }
        take(KeywordRow::rows(*m_run));
        followResults();
    }
    return m_rows;
}

bool RunRows::hasRows() const {
    return m_read || (m_everRead && m_run->keywords().size() >= asideResults);
}

bool RunRows::readsAside(ModelContext& context) const {
    return context.relationUnread(*m_run, AnalysisRun::KeywordsProperty) ||
           m_run->keywords().size() >= asideResults;
}

QCoro::Task<bool> RunRows::readInBackground(ModelContext& context) {
    const std::shared_ptr<RunRows> self = shared_from_this();
    for (;;) {
        std::shared_ptr<std::atomic<bool>> stop;
        const QFuture<bool> reading = startRead(context, stop);
        if (m_reading) {
            m_readJoined = true;
        }
        const bool read = co_await QFuture<bool>(reading);
        // A read stopped before this view joined it is started again for the view.
        if (!stop->load()) {
            co_return read;
        }
    }
}

void RunRows::readAhead(ModelContext& context) {
    std::shared_ptr<std::atomic<bool>> stop;
    startRead(context, stop);
}

void RunRows::dropReadAhead() {
    if (m_reading && !m_readJoined) {
        m_readStop->store(true);
    }
}

QFuture<bool> RunRows::startRead(ModelContext& context,
                                 std::shared_ptr<std::atomic<bool>>& stop) {
    if (m_reading) {
        stop = m_readStop;
        return *m_reading;
    }
    auto done = std::make_shared<QPromise<bool>>();
    done->start();
    const QFuture<bool> reading = done->future();
    m_reading = reading;
    m_readStop = std::make_shared<std::atomic<bool>>(false);
    m_readJoined = false;
    stop = m_readStop;
    // It may end before it first waits, which leaves reading finished and m_reading reset.
    fireAndForget(readOnce(shared_from_this(), context, std::move(done), m_readStop));
    return reading;
}

struct RunRows::EarlyRows {
    // The results read, in the order the run lists them once filed.
    QList<const PersistentModel*> read;
    std::optional<QFuture<QList<KeywordRow>>> scoring;
};

QCoro::Task<void> RunRows::readOnce(std::shared_ptr<RunRows> self, ModelContext& context,
                                    std::shared_ptr<QPromise<bool>> done,
                                    std::shared_ptr<std::atomic<bool>> stop) {
    bool read = true;
    std::exception_ptr failure;
    try {
        // The results are scored on workers as soon as they are read, while this thread is
        // still busy (building the window at start): filing thousands of them waits for it.
        const quint64 changes = self->m_changes;
        auto early = std::make_shared<EarlyRows>();
        std::function<void(const RelationRead::Rows&)> scoreEarly;
        if (std::optional<RunReading> head = RunReading::withoutResults(*self->m_run)) {
            scoreEarly = [early, head = std::make_shared<const RunReading>(std::move(*head))](
                             const RelationRead::Rows& rows) {
                // The run lists its results as filing does: by their stored place in it.
                QList<const EntityTable::OwnerLink*> places;
                places.reserve(rows.links.size());
                for (const EntityTable::OwnerLink& link : rows.links) {
                    if (link.property == KeywordResult::RunProperty) {
                        places.append(&link);
                    }
                }
                if (places.size() != rows.objects.size()) {
                    return;
                }
                std::stable_sort(places.begin(), places.end(),
                                 [](const auto* a, const auto* b) { return a->order < b->order; });
                auto reading = std::make_shared<RunReading>(*head);
                reading->results.reserve(places.size());
                early->read.reserve(places.size());
                for (const EntityTable::OwnerLink* place : std::as_const(places)) {
                    const auto* result = static_cast<const KeywordResult*>(place->object.get());
                    reading->results.append(RunReading::resultOf(*result));
                    early->read.append(result);
                }
                early->scoring = score(std::move(reading));
            };
        }
        read = co_await context.loadRelated(self->m_run, AnalysisRun::KeywordsProperty, stop,
                                            std::move(scoreEarly));
        if (!stop->load() && !self->m_read) {
            if (!co_await self->takeEarly(std::move(early), changes)) {
                co_await self->scoreAside();
            }
            self->notifyChanged();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    self->m_reading.reset();
    self->m_readStop.reset();
    self->m_readJoined = false;
    if (failure) {
        done->setException(failure);
    } else {
        done->addResult(read);
    }
    done->finish();
}

QCoro::Task<bool> RunRows::takeEarly(std::shared_ptr<EarlyRows> early, quint64 changes) {
    if (!early->scoring || m_changes != changes) {
        co_return false;
    }
    const QList<std::shared_ptr<KeywordResult>> results = m_run->keywords();
    if (results.size() != early->read.size()) {
        co_return false;
    }
    for (qsizetype index = 0; index < results.size(); ++index) {
        if (results[index].get() != early->read[index]) {
            co_return false;
        }
    }
    // As in scoreAside: a result changed while the workers finish counts as a change.
    followResults();
    QList<KeywordRow> rows = co_await QFuture<QList<KeywordRow>>(*early->scoring);
    if (m_read || m_changes != changes) {
        co_return false;
    }
    take(std::move(rows));
    co_return true;
}

QCoro::Task<void> RunRows::rescore(std::shared_ptr<RunRows> self) {
    self->m_rescoring = true;
    co_await self->scoreAside();
    self->m_rescoring = false;
    self->notifyChanged();
}

QCoro::Task<void> RunRows::scoreAside() {
    while (!m_read) {
        const quint64 changes = m_changes;
        std::optional<RunReading> reading = RunReading::of(*m_run);
        if (!reading) {
            followResults();
            take({});
            break;
        }
        // The workers start on the copy first. Following thousands of results takes this thread
        // a while, and no result can change before it is done, so it is done while they score;
        // a result changed while the copy is scored counts as a change of the rows, and the rows
        // are scored again off this thread.
        QFuture<QList<KeywordRow>> scoring =
            score(std::make_shared<const RunReading>(std::move(*reading)));
        followResults();
        QList<KeywordRow> rows = co_await scoring;
        if (!m_read && m_changes == changes) {
            take(std::move(rows));
        }
    }
}

QFuture<QList<KeywordRow>> RunRows::score(std::shared_ptr<const RunReading> reading) {
    // Decoding each result's stored columns is most of the work and needs no other result: the
    // results are decoded in parts on as many workers as the pool has, and only the weighing,
    // which compares them all, runs on one. Each part makes its own list on its worker: making
    // thousands of empty entries touches fresh memory for milliseconds. The worker that starts
    // the parts decodes the first itself and weighs once the others are in; waiting for a part
    // no worker has begun runs it there, so the wait holds no worker idle.
    return QtConcurrent::run(workerPool(), [reading] {
        const qsizetype count = reading->results.size();
        const qsizetype parts =
            std::clamp<qsizetype>(count / decodedPerPart, 1, workerPool()->maxThreadCount());
        const auto decodePart = [reading, count, parts](qsizetype part) {
            HeapPages::largeForThisThread();
            const qsizetype from = count * part / parts;
            const qsizetype to = count * (part + 1) / parts;
            QList<ScoredKeyword> decoded(to - from);
            reading->decode(from, to, decoded.data());
            return decoded;
        };
        QList<QFuture<QList<ScoredKeyword>>> others;
        others.reserve(parts - 1);
        for (qsizetype part = 1; part < parts; ++part) {
            others.append(QtConcurrent::run(workerPool(), decodePart, part));
        }
        QList<ScoredKeyword> keywords = decodePart(0);
        keywords.reserve(count);
        for (QFuture<QList<ScoredKeyword>>& other : others) {
            // Moving a decoded result is cheap.
            QList<ScoredKeyword> decoded = other.takeResult();
            for (ScoredKeyword& keyword : decoded) {
                keywords.append(std::move(keyword));
            }
        }
        return reading->rows(std::move(keywords));
    });
}

void RunRows::take(QList<KeywordRow> rows) {
    m_rows = std::move(rows);
    m_read = true;
    m_everRead = true;
    m_places.clear();
    m_places.reserve(m_rows.size());
    // Read through a const view: the worker's result still shares the rows, and a write access
    // would copy every one of them here, on the window's thread.
    const QList<KeywordRow>& rowsRead = m_rows;
    for (qsizetype index = 0; index < rowsRead.size(); ++index) {
        m_places.insert(rowsRead[index].id, index);
    }
    for (auto tick = m_ticksMeanwhile.cbegin(); tick != m_ticksMeanwhile.cend(); ++tick) {
        for (auto place = m_places.constFind(tick.key());
             place != m_places.cend() && place.key() == tick.key(); ++place) {
            m_rows[*place].selected = tick.value();
        }
    }
    m_ticksMeanwhile.clear();
}

void RunRows::followResults() {
    for (const QMetaObject::Connection& link : std::as_const(m_links)) {
        disconnect(link);
    }
    m_links.clear();
    m_followed.clear();
    // Made once at their size: thousands of results would grow it many times over.
    const QList<std::shared_ptr<KeywordResult>> results = m_run->keywords();
    m_followed.reserve(results.size());
    QSet<QUuid> seen;
    seen.reserve(results.size());
    QSet<ModelContext*> contexts;
    for (const std::shared_ptr<KeywordResult>& result : results) {
        const KeywordResult* raw = result.get();
        // Of two results with one id, the rows take the tick of the first.
        const bool holdsTick = !seen.contains(raw->id());
        if (holdsTick) {
            seen.insert(raw->id());
        }
        // A stored result is followed through its context's one signal for every object, as a
        // connection to each of thousands takes the window's thread milliseconds to make; one
        // outside a context tells only itself.
        ModelContext* context = raw->isDeleted() ? nullptr : raw->context();
        m_followed.insert(raw, {holdsTick, context == nullptr});
        if (context != nullptr) {
            contexts.insert(context);
        } else {
            m_links.append(
                connect(raw, &Observable::changed, this, [this, raw] { resultChanged(*raw); }));
        }
    }
    for (ModelContext* context : std::as_const(contexts)) {
        m_links.append(connect(context, &ModelContext::objectChanged, this,
                               [this](PersistentModel* object) {
                                   const auto followed = m_followed.constFind(object);
                                   if (followed != m_followed.cend() && !followed->alone) {
                                       resultChanged(*static_cast<const KeywordResult*>(object));
                                   }
                               }));
    }
}

void RunRows::resultChanged(const KeywordResult& result) {
    if (!m_followed.value(&result).holdsTick || !takeTick(result)) {
        // A new judgement, text or score: read and score the run again.
        m_read = false;
        ++m_changes;
    }
    notifyChanged();
}

bool RunRows::takeTick(const KeywordResult& result) {
    if (!m_everRead) {
        return false;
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
    if (ticked && !m_read) {
        // The rows kept while a worker scores a change show the tick at once, and the rows the
        // worker returns, copied before it, are given it when they arrive.
        m_ticksMeanwhile.insert(result.id(), result.selected());
    }
    return ticked;
}

void RunRows::outOfDate() {
    m_read = false;
    ++m_changes;
    notifyChanged();
}

} // namespace vantora
