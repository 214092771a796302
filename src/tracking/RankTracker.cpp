/*
 * Follows where an app stands in store searches, day by day. check drives the work: it loads the
 * history and lists the due searches on workers, asks the store for one search at a time, hands
 * each answer to recordSearch and writes the file at the end. The points are what is stored; the
 * index holds the same points arranged for lookup, so the two must change together. An app counts
 * as loaded once it has an entry in the points. Two sets of keys, first for listing and then for
 * checking, keep checks of one app and storefront apart.
 */
#include "tracking/RankTracker.h"

#include <algorithm>
#include <optional>

#include <QFuture>
#include <QJsonArray>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "appstore/AppStoreClient.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/JsonDecode.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"
#include "platform/WorkerPool.h"
#include "tracking/ChartMemo.h"
#include "tracking/StoreFile.h"

namespace vantora {

namespace {

// Passed with each store search. An app that is not among the results returned gets a point
// without a rank.
constexpr int kSearchLimit = 200;
constexpr int kSearchAttempts = 3;
// Cuts only the stored ids. The rank comes from the full results, so an app in place 120 has its
// rank recorded though the kept ids end at 50.
constexpr qsizetype kTopsKept = 50;

// Identifies a check among those listing and checking, and its error: app 123 in "US" gives
// 123|us.
QString checkKey(const QString& appId, const QString& storefront) {
    return appId + u'|' + storefront.toLower();
}

// Leaves out the app id, because tops are already held per app. The same keys are written to the
// file, so a change of form would leave stored tops unfound.
QString topsKey(const QString& storefront, const QString& search) {
    return storefront.toLower() + u'|' + search.toLower();
}

struct RankFile {
    QList<RankPoint> points;
    RankTracker::TopsByKey tops;
    RankPointIndex index;
};

// Builds the index along with the points, so whichever thread decodes the file also bears the
// sorting. An exception leaves before the caller's value is assigned, which then stays empty.
RankFile decodeRankFile(const QByteArray& data) {
    const QJsonObject object = parseJsonObject(data);
    RankFile file;
    const QJsonArray points = requireArray(object, QStringLiteral("points"));
    for (const QJsonValue& point : points) {
        file.points.append(RankPoint::fromJson(decodeObject(point, QStringLiteral("points"))));
    }
    // Tops may be missing from a file; its points are still read.
    if (const auto tops = optionalObject(object, QStringLiteral("tops"))) {
        for (auto it = tops->begin(); it != tops->end(); ++it) {
            file.tops.insert(it.key(), decodeStringList(it.value(), it.key()));
        }
    }
    file.index = RankPointIndex(file.points);
    return file;
}

// The index is not written, as decodeRankFile rebuilds it from the points.
QByteArray encodeRankFile(const QList<RankPoint>& points, const RankTracker::TopsByKey& tops) {
    QJsonArray pointArray;
    for (const RankPoint& point : points) {
        pointArray.append(point.toJson());
    }
    QJsonObject topsObject;
    for (auto it = tops.begin(); it != tops.end(); ++it) {
        topsObject.insert(it.key(), QJsonArray::fromStringList(it.value()));
    }
    return encodeStoreFile(
        QJsonObject{{QStringLiteral("points"), pointArray}, {QStringLiteral("tops"), topsObject}});
}

} // namespace

RankTracker::RankTracker(std::shared_ptr<AppStoreClient> client, std::optional<QString> root,
                         QObject* parent)
    : Observable(parent)
    , m_client(std::move(client))
    , m_files(root ? *root : AppPaths::inApplicationSupport(QStringLiteral("ranks")))
    , m_isBusy([] { return false; })
    , m_onSummary([](QString, QString, SearchTop) {}) {}

RankTracker::~RankTracker() = default;

// Rebuilds each index from the new points, since a leftover one would answer for points that are
// gone. Apps in the new hash count as loaded, so their files are not read later.
void RankTracker::setPoints(const QHash<QString, QList<RankPoint>>& points) {
    if (m_points != points) {
        m_points = points;
        m_indexes.clear();
        for (auto it = m_points.cbegin(); it != m_points.cend(); ++it) {
            m_indexes.insert(it.key(), RankPointIndex(it.value()));
        }
        ++m_pointsVersion;
        m_changes.noteAll();
        notifyChanged();
    }
}

void RankTracker::setTops(const QHash<QString, TopsByKey>& tops) {
    if (m_tops != tops) {
        m_tops = tops;
        notifyChanged();
    }
}

void RankTracker::setChecking(const QHash<QString, Progress>& checking) {
    m_checking = checking;
    notifyChanged();
}

void RankTracker::setErrors(const QHash<QString, QString>& errors) {
    if (m_errors != errors) {
        m_errors = errors;
        notifyChanged();
    }
}

// An empty function is replaced by one that answers false, because check calls it untested and
// calling an empty std::function throws.
void RankTracker::setIsBusy(std::function<bool()> isBusy) {
    m_isBusy = isBusy ? std::move(isBusy) : [] {
        return false;
    };
    notifyChanged();
}

// An empty function becomes one that does nothing, for recordSearch calls it without a test.
void RankTracker::setOnSummary(std::function<void(QString, QString, SearchTop)> onSummary) {
    m_onSummary = onSummary ? std::move(onSummary) : [](QString, QString, SearchTop) {
    };
    notifyChanged();
}

void RankTracker::load(const QString& appId) {
    if (m_points.contains(appId)) {
        return;
    }
    RankFile file;
    m_files.read(appId, [&file](const QByteArray& data) { file = decodeRankFile(data); });
    // Stored even when the file gave nothing, so the app counts as loaded and is not read again.
    // Points, index and tops go in together before listeners are told.
    m_points.insert(appId, file.points);
    m_indexes.insert(appId, std::move(file.index));
    ++m_pointsVersion;
    m_changes.noteAll();
    m_tops.insert(appId, file.tops);
    notifyChanged();
}

// Does what load does, with reading, decoding and sorting on a worker; only the results are put in
// place on the tracker's side.
QCoro::Task<void> RankTracker::loadAway(QString appId) {
    if (m_points.contains(appId)) {
        co_return;
    }
    struct Read {
        RankFile file;
        // Starts as true so that an id without a file path, for which nothing is read, is not
        // treated as an unreadable file.
        bool settled = true;
    };
    const QString path = m_files.filePath(appId);
    // Captures the path alone and touches no member, since the tracker may change or be destroyed
    // while the worker runs.
    const std::function<Read()> work = [path] {
        Read read;
        if (!path.isEmpty()) {
            read.settled = readStoreFile(path, [&read](const QByteArray& data) {
                read.file = decodeRankFile(data);
            });
        }
        return read;
    };
    QPointer<RankTracker> self(this);
    Read read = co_await QtConcurrent::run(workerPool(), work);
    // A load at once, or a check, may have put the app's points in memory meanwhile: they are
    // newer than the file's.
    if (!self || self->m_points.contains(appId)) {
        co_return;
    }
    // The worker only reports the outcome; the folder object is called here, and only when this
    // read is the one being used.
    if (!read.settled) {
        self->m_files.keepUnreadable(appId);
    }
    self->m_points.insert(appId, read.file.points);
    // Sorted on the worker with the points, so that the first rows cost no pass over them here.
    self->m_indexes.insert(appId, std::move(read.file.index));
    ++self->m_pointsVersion;
    self->m_changes.noteAll();
    self->m_tops.insert(appId, read.file.tops);
    self->notifyChanged();
}

void RankTracker::save(const QString& appId) {
    // An app not loaded is skipped, as its empty lists would otherwise replace the history in its
    // file.
    if (m_points.contains(appId)) {
        m_files.write(appId, encodeRankFile(m_points.value(appId), m_tops.value(appId)));
    }
}

// Gives the searches in lower case, as the points hold them. An app that is not loaded gives an
// empty set, so all its searches would look due.
QSet<QString> RankTracker::checkedToday(const QString& appId, const QString& storefront,
                                        const QString& today) const {
    QSet<QString> searched;
    const QString sf = storefront.toLower();
    const auto index = m_indexes.constFind(appId);
    if (index == m_indexes.constEnd()) {
        return searched;
    }
    const RankPointIndex::BySearch& searches = index->inStorefront(sf);
    for (auto it = searches.cbegin(); it != searches.cend(); ++it) {
        if (index->hasDay(sf, it.key(), today)) {
            searched.insert(it.key());
        }
    }
    return searched;
}

// Uses no state of the tracker, which lets it run on a worker. "Maps", "maps" and "Chess" with
// "chess" already searched give just "maps".
QStringList RankTracker::dueSearches(const QStringList& searches, const QSet<QString>& searched) {
    QStringList candidates;
    candidates.reserve(searches.size());
    for (const QString& search : searches) {
        candidates.append(search.toLower());
    }
    candidates.removeDuplicates();
    // A fixed order, so the same searches are gone through alike however the caller lists them.
    std::sort(candidates.begin(), candidates.end(),
              [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
    QStringList due;
    for (const QString& candidate : std::as_const(candidates)) {
        if (!searched.contains(candidate)) {
            due.append(candidate);
        }
    }
    return due;
}

QCoro::Task<void> RankTracker::check(QString appId, QString storefront, QStringList searches,
                                     CancellationToken token) {
    const QString key = checkKey(appId, storefront);
    // The first set covers the time before the number of due searches is known, the second the
    // searching itself. A second call returns at once and does not wait for the first.
    if (m_checking.contains(key) || m_listing.contains(key)) {
        co_return;
    }
    const QString sf = storefront.toLower();
    // Kept for the whole check, so points found after midnight still belong to the day it began.
    const QString today = Clock::current().today();
    QPointer<RankTracker> self(this);
    m_listing.insert(key);
    // The app's history is read and decoded on a worker, as a page reads it: read here, a check
    // that began while no page had read it held the window for the whole file.
    auto loading = loadAway(appId);
    // Must finish before checkedToday is asked below, which reads the index that the load puts in
    // place.
    co_await std::move(loading);
    if (!self) {
        co_return;
    }
    // Thousands of followed searches are lowered and put in order on a worker: done here, the
    // first check of the day held the window for tens of milliseconds.
    QFuture<QStringList> listing = QtConcurrent::run(
        workerPool(), [searches = std::move(searches), searched = checkedToday(appId, sf, today)] {
            return dueSearches(searches, searched);
        });
    const QStringList due = co_await listing;
    if (!self) {
        co_return;
    }
    // Nothing is awaited between this and the insert into the checking set, so no other check can
    // slip in between the two keys. It also comes before the early return, which would otherwise
    // leave the key taken.
    m_listing.remove(key);
    // A check of the same app and storefront started meanwhile returned at once.
    if (due.isEmpty()) {
        co_return;
    }
    const int total = int(due.size());
    // An error from an earlier check is cleared only now, so a check that finds nothing due leaves
    // it showing.
    m_checking.insert(key, Progress{0, total});
    m_errors.remove(key);
    notifyChanged();

    // Whatever ends the check, what it found is saved and the key is freed; the check that
    // runs to its end below saves away from the window's thread.
    bool savedAway = false;
    // Holds the flag by reference, which is sound because the flag is declared first and locals
    // are destroyed in reverse order. When an exception ends the check the flag is still false,
    // and endCheck saves.
    auto ending = ScopeExit([self, appId, key, &savedAway] {
        if (self) {
            self->endCheck(appId, key, !savedAway);
        }
    });
    for (int i = 0; i < total; ++i) {
        // Tested before each search, not during one. Breaking out still leads to the save below,
        // and the searches not reached have no point for the day, so they remain due.
        if (token.isCancelled() || m_isBusy()) {
            break;
        }
        const QString search = due[i];
        ITunesResponse response;
        bool cancelled = false;
        std::optional<QString> failure;
        // Outcomes become values here so that each of them leaves the loop by the same road to the
        // save. A cancelled search records no error, the other failures do.
        try {
            response = co_await m_client->search(search, sf, kSearchLimit, true, false,
                                                 kSearchAttempts, token);
        } catch (const CancelledError&) {
            cancelled = true;
        } catch (const Error& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The tracker may have gone while the search waited: nothing of it is touched then.
        if (!self || cancelled) {
            break;
        }
        // The first failure ends the check, while points recorded before it are kept.
        if (failure) {
            m_errors.insert(key, *failure);
            notifyChanged();
            break;
        }
        // The summary is given the day on which its results came, which after midnight differs
        // from the day its point carries.
        const SearchTop summary =
            co_await SearchTop::fromResultsAway(Clock::current().today(), response.results);
        if (!self) {
            break;
        }
        // A result's tops, point and progress are told as one change: views redrew for each.
        const BatchGuard told(*this);
        recordSearch(appId, sf, search, today, response.results, summary);
        m_checking.insert(key, Progress{i + 1, total});
        notifyChanged();
    }
    // Reached after a break as well as after the last search, so a check cut short still writes
    // what it recorded.
    if (!self) {
        co_return;
    }
    // Every point of the app's history is encoded for the file: done here, 40 days of 5,000
    // searches held the window for a second at the end of every check.
    savedAway = true;
    // The worker gets its own copies of the points and tops, so a check of another storefront can
    // go on adding points during the write.
    QFuture<void> saved = m_files.writeAway(
        appId, [points = m_points.value(appId), tops = m_tops.value(appId)] {
            return encodeRankFile(points, tops);
        });
    // Waited for so that the key stays taken until the write has ended; the guard frees it after
    // that.
    co_await saved;
}

void RankTracker::recordSearch(const QString& appId, const QString& storefront,
                               const QString& search, const QString& today,
                               const QList<ITunesApp>& results, const SearchTop& summary) {
    // The store gives numbers while app ids are text here, so they are converted before being
    // compared.
    QStringList ids;
    ids.reserve(results.size());
    for (const ITunesApp& app : results) {
        ids.append(QString::number(app.trackId));
    }
    // Results 11, 22, 33 give app "22" the rank 2; an app not listed gets no rank, yet still gets
    // a point that marks the search as done.
    const std::optional<qint64> rank = firstPosition(ids, appId);

    m_tops[appId].insert(topsKey(storefront, search), ids.mid(0, kTopsKept));
    notifyChanged();
    // Called before the point is added, so a callback that asks hasPointOn does not see this
    // result yet.
    m_onSummary(storefront, search, summary);

    // Taken afresh: a check of another storefront may have added points while this one waited.
    QList<RankPoint>& points = m_points[appId];
    // Only a search with a point of the day has one to replace, and the index knows which: a
    // pass over months of every search's points is not made for each result.
    if (m_indexes[appId].hasDay(storefront, search, today)) {
        points.removeIf([&](const RankPoint& point) {
            return point.storefront == storefront && point.search == search && point.date == today;
        });
    }
    const RankPoint point{today, storefront, search, rank};
    points.append(point);
    // Has to follow the append: record drops the day's older points just as the removal above
    // does, so the index stays equal to one built afresh from the list.
    m_indexes[appId].record(point);
    ++m_pointsVersion;
    // Marks this one history as changed, where a load or setPoints marks them all.
    m_changes.note(historyKey(appId, storefront, search));
    notifyChanged();
}

// Frees the key after any saving, so a new check of the same app and storefront cannot start
// before it. The flag is false when the points were already handed to a worker.
void RankTracker::endCheck(const QString& appId, const QString& checkKey, bool saving) {
    if (saving) {
        save(appId);
    }
    m_checking.remove(checkKey);
    notifyChanged();
}

int RankTracker::uncheckedToday(const QString& appId, const QString& storefront,
                                const QStringList& searches) const {
    return int(uncheckedSearchesToday(appId, storefront, searches, Clock::current().today()).size());
}

// Answers in lower case, so "Maps" and "maps" count as one. An app that is not loaded has each of
// its searches unchecked; its file is not read for this.
QSet<QString> RankTracker::uncheckedSearchesToday(const QString& appId, const QString& storefront,
                                                  const QStringList& searches,
                                                  const QString& day) const {
    const QString sf = storefront.toLower();
    const auto index = m_indexes.constFind(appId);
    QSet<QString> unchecked;
    unchecked.reserve(searches.size());
    for (const QString& search : searches) {
        const QString lower = search.toLower();
        if (index == m_indexes.constEnd() || !index->hasDay(sf, lower, day)) {
            unchecked.insert(lower);
        }
    }
    return unchecked;
}

bool RankTracker::hasPointOn(const QString& appId, const QString& storefront,
                             const QString& search, const QString& day) const {
    const auto index = m_indexes.constFind(appId);
    return index != m_indexes.constEnd() && index->hasDay(storefront.toLower(), search.toLower(), day);
}

QList<RankPoint> RankTracker::history(const QString& appId, const QString& storefront,
                                      const QString& search) const {
    const auto index = m_indexes.constFind(appId);
    return index == m_indexes.constEnd() ? QList<RankPoint>()
                                         : index->history(storefront.toLower(), search.toLower());
}

// recordSearch notes changes under this key, so whoever matches those notes has to build it the
// same way: app 123, "US" and "Maps" give 123|us|maps.
QString RankTracker::historyKey(const QString& appId, const QString& storefront,
                                const QString& search) {
    return appId + u'|' + storefront.toLower() + u'|' + search.toLower();
}

// An unknown app is answered from a lasting empty index, so a reference can be returned in any
// case. For a known app it must not be kept past a change to the indexes.
const RankPointIndex::BySearch& RankTracker::historiesOf(const QString& appId,
                                                         const QString& storefront) const {
    static const RankPointIndex none;
    const auto index = m_indexes.constFind(appId);
    return (index == m_indexes.constEnd() ? none : *index).inStorefront(storefront.toLower());
}

// Works on a given list without the tracker's state, in one pass over all its points. The stable
// sort matches the index's order when the points come in recorded order.
QHash<QString, QList<RankPoint>> RankTracker::histories(const QList<RankPoint>& points,
                                                        const QString& storefront) {
    const QString sf = storefront.toLower();
    QHash<QString, QList<RankPoint>> found;
    for (const RankPoint& point : points) {
        if (point.storefront == sf) {
            found[point.search].append(point);
        }
    }
    for (QList<RankPoint>& history : found) {
        std::stable_sort(history.begin(), history.end(),
                         [](const RankPoint& a, const RankPoint& b) { return a.date < b.date; });
    }
    return found;
}

// The newest day with a point for any search in the storefront, so a day on which a check was cut
// short after one search counts too.
std::optional<QString> RankTracker::lastCheckedDay(const QString& appId,
                                                   const QString& storefront) const {
    const auto index = m_indexes.constFind(appId);
    return index == m_indexes.constEnd() ? std::nullopt
                                         : index->lastDay(storefront.toLower());
}

bool RankTracker::hasTops(const QString& appId, const QString& storefront,
                          const QString& search) const {
    const auto found = m_tops.constFind(appId);
    // Asks for the entry, not its content: a search that returned no results has an empty list and
    // still counts.
    return found != m_tops.constEnd() && found->contains(topsKey(storefront, search));
}

} // namespace vantora
