/*
 * Loads, fetches and saves the top results of searches, and starts the judging of their apps.
 * startJudgedFill describes its work to SearchFill as a set of steps: restore the cache, read the
 * store, keep each answer, and judge alongside. File work goes through the one-thread m_disk
 * queue, so a read sees the writes that were asked for before it. The tables are changed outside
 * that queue, and code that resumes after a wait checks a QPointer before it touches the store.
 */
#include "appstore/SearchTopStore.h"

#include <algorithm>
#include <vector>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "account/JudgeService.h"
#include "appstore/AppStoreClient.h"
#include "appstore/SearchFillRun.h"
#include "appstore/SearchKey.h"
#include "model/Concurrency.h"
#include "model/DiskCache.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "appstore/AimState.h"

namespace vantora {

namespace {

// Reading and writing must use the same bucket names, or a saved table is not found again in the
// next run.
const QString kTopBucket = QStringLiteral("searchtop");
const QString kAimBucket = QStringLiteral("aim");
constexpr int kResultLimit = 100;
constexpr int kSearchAttempts = 3;
constexpr int kJudgingsAtOnce = 3;
constexpr int kClassifierPermits = 4;
const QString kClassifierModel = QStringLiteral("kelo-latest");

} // namespace

// Kept out of the anonymous namespace: coroutine frames with linkage hold it. What a key's
// cache files held, decoded; none where a file is missing or unreadable.
struct CachedFiles {
    std::optional<SearchTop> top;
    std::optional<SearchTopStore::AimTable> aims;
};

namespace {

// Only Error counts as an unreadable file; an exception of another type would travel through the
// future to the coroutine that awaits the reading.
template<typename Value, typename Decode>
std::optional<Value> decodedFile(const std::optional<QByteArray>& bytes, Decode decode) {
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return decode(*bytes);
    } catch (const Error&) {
        // An unreadable file is as good as none.
        return std::nullopt;
    }
}

} // namespace

void SearchTopStore::writeCacheFile(QByteArray bytes, const QString& bucket, const QString& key) {
    // The task holds its own copy of the bytes and a share of the cache, and does not touch the
    // store. restoreKeys builds the file key the same way, with cacheFileKey; the two must stay
    // alike.
    m_disk.start([cache = m_cache, bytes = std::move(bytes), bucket,
                  fileKey = cacheFileKey({key})] { cache->write(bytes, bucket, fileKey); });
}

void SearchTopStore::fillTopResults(const SearchTop& top, const QString& storefront,
                                    const QString& search) {
    const QString key = searchKey(storefront, search);
    m_tops.insert(key, top);
    // An insert can move the entries of the hash, so the version rises before observers are told:
    // a reader that kept an address then knows to find its entry again.
    ++m_topsVersion;
    m_changes.note(key);
    notifyChanged();
    writeCacheFile(top.encode(), kTopBucket, key);
}

void SearchTopStore::saveAims(const QString& key) {
    writeCacheFile(encodeAimTable(m_aims.value(key)), kAimBucket, key);
}

void SearchTopStore::waitForDisk() {
    m_disk.waitForDone();
}

QCoro::Task<void> SearchTopStore::restoreKeys(QStringList keys) {
    const QStringList unread = SearchKey::takeUnread(m_read, std::move(keys));
    if (unread.isEmpty()) {
        co_return;
    }
    notifyChanged();
    // The store may go while its disk is read: after the wait it is touched only if still there.
    const QPointer<SearchTopStore> self(this);
    // Keeps busy() true while the files are read. It is lowered only after the check that the
    // store is still there, since the counter is a member.
    ++m_restores;
    // Every key in one trip to the disk queue, decoded there too: a large run has thousands.
    auto reading = QtConcurrent::run(&m_disk, [cache = m_cache, unread] {
        QList<CachedFiles> found;
        found.reserve(unread.size());
        for (const QString& key : unread) {
            const QString fileKey = cacheFileKey({key});
            found.append({decodedFile<SearchTop>(cache->read(kTopBucket, fileKey), &SearchTop::decode),
                          decodedFile<SearchTopStore::AimTable>(cache->read(kAimBucket, fileKey), &decodeAimTable)});
        }
        return found;
    });
    const QList<CachedFiles> files = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    --m_restores;
    bool changedAny = false;
    // The worker appended its results in the order of unread, so index i means the same key in
    // both lists.
    for (qsizetype i = 0; i < std::min(unread.size(), files.size()); ++i) {
        const QString& key = unread[i];
        // What memory gained while the files were read is newer than the files.
        if (files[i].top && !m_tops.contains(key)) {
            m_tops.insert(key, *files[i].top);
            ++m_topsVersion;
            m_changes.note(key);
            changedAny = true;
        }
        if (files[i].aims && !m_aims.contains(key)) {
            m_aims.insert(key, *files[i].aims);
            m_changes.note(key);
            changedAny = true;
        }
    }
    if (changedAny) {
        notifyChanged();
    }
}

QCoro::Task<void> SearchTopStore::restore(QString storefront, QStringList searches) {
    QStringList keys;
    keys.reserve(searches.size());
    for (const QString& search : searches) {
        keys.append(searchKey(storefront, search));
    }
    // Not a coroutine itself: it hands on the task of restoreKeys, which takes over the list of
    // keys.
    return restoreKeys(std::move(keys));
}

QCoro::Task<void> SearchTopStore::judgeWhenFree(QString search, QString storefront,
                                                JudgeService* service, AsyncSemaphore* freeSlots,
                                                CancellationToken token) {
    // The store may go while the judging waits its turn: then there is nothing to judge for.
    const QPointer<SearchTopStore> self(this);
    co_await freeSlots->wait();
    // Created only after the wait, so a slot is given back only once it was taken, and then on
    // every way out. With three slots, a fourth judging starts when one of the first three ends.
    const auto release = ScopeExit([freeSlots] { freeSlots->signal(); });
    if (!self) {
        co_return;
    }
    co_await judgeTop(std::move(search), std::move(storefront), service, std::move(token));
}

QCoro::Task<void> SearchTopStore::startJudgedFill(QString storefront, QStringList searches,
                                                  bool judge, CancellationToken token) {
    const QString code = storefront.toLower();
    // The fill's judgings, which it awaits before it ends, store or no store.
    std::unique_ptr<JudgeService> service;
    // The steps below hold references to the service, the slots and the list of judgings. All
    // three live in this coroutine's frame, so they must stay until the run awaited at the end is
    // over.
    AsyncSemaphore freeSlots(kJudgingsAtOnce);
    std::vector<QCoro::Task<void>> judgings;

    SearchFill::Steps<ITunesResponse> steps;
    steps.restore = [this](QStringList keys) { return restoreKeys(std::move(keys)); };
    steps.dateOf = SearchFill::datesIn(&m_tops);
    // Captures the client and not the store, because the client outlives it. The limit asks for
    // 100 results, far more than the ten that are judged.
    steps.read = [client = m_client, code, token](QString search, QString) {
        return client->search(std::move(search), code, kResultLimit, true, false, kSearchAttempts,
                              token);
    };
    steps.keep = [this, code](const QString& search, const ITunesResponse& answer) {
        fillTopResults(SearchTop::fromResults(Clock::current().today(), answer.results), code,
                       search);
    };
    steps.stopping = [this] { return m_isBusy(); };
    // Without a service nothing is judged: the service stays null when judging was not asked for,
    // the classifier refused the account earlier, or there is no access, and then the needed step
    // answers false for each search.
    steps.follow.prepare = [this, judge, &service] {
        if (!m_judgeRefused && judge) {
            if (const std::optional<JudgeAuth> auth = m_judgeAuth()) {
                service = std::make_unique<JudgeService>(*auth, kClassifierModel,
                                                         kClassifierPermits);
            }
        }
    };
    // A search is judged only when its top is known and at least one of its apps lacks a recent
    // verdict.
    steps.follow.needed = [this, &service](const QString& key, const QString& today) {
        const auto known = m_tops.constFind(key);
        return service && known != m_tops.constEnd() &&
               !entriesToJudge(known->entries, m_aims.value(key), today).isEmpty();
    };
    steps.follow.start = [this, code, token, &service, &freeSlots,
                          &judgings](const QString& search) {
        const QString key = searchKey(code, search);
        // Marked before the judging is created, because a QCoro task starts running at once.
        // judgeTop takes the key out again when it ends; marking it afterwards could leave a
        // finished search in asking().
        m_asking.insert(key);
        m_changes.note(key);
        notifyChanged();
        judgings.push_back(judgeWhenFree(search, code, service.get(), &freeSlots, token));
    };
    // Waits for the judgings still under way, which use the service and the slots of this frame.
    steps.follow.ended = [&judgings] { return awaitAll(std::move(judgings)); };
    co_await m_fill.run(std::move(steps), code, std::move(searches), std::move(token));
}

} // namespace vantora
