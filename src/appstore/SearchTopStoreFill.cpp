#include "appstore/SearchTopStore.h"

#include <algorithm>
#include <vector>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "account/JudgeService.h"
#include "appstore/AppStoreClient.h"
#include "appstore/SearchKey.h"
#include "model/Concurrency.h"
#include "model/DiskCache.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"
#include "appstore/AimState.h"
#include "platform/DayString.h"

namespace vantora {

namespace {

const QString kTopBucket = QStringLiteral("searchtop");
const QString kAimBucket = QStringLiteral("aim");
constexpr qint64 kFreshDays = 3;
constexpr double kWaitSeconds = 0.4;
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
    m_disk.start([cache = m_cache, bytes = std::move(bytes), bucket,
                  fileKey = cacheFileKey({key})] { cache->write(bytes, bucket, fileKey); });
}

void SearchTopStore::fillTopResults(const SearchTop& top, const QString& storefront,
                                    const QString& search) {
    const QString key = searchKey(storefront, search);
    m_tops.insert(key, top);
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
    return restoreKeys(std::move(keys));
}

void SearchTopStore::progressStep(const QString& storefront) {
    const auto found = m_filling.find(storefront);
    if (found == m_filling.end()) {
        return;
    }
    found->first = std::min(found->first + 1, found->second);
    notifyChanged();
}

QCoro::Task<void> SearchTopStore::judgeWhenFree(QString search, QString storefront,
                                                JudgeService* service, AsyncSemaphore* freeSlots,
                                                CancellationToken token) {
    co_await freeSlots->wait();
    const auto release = ScopeExit([freeSlots] { freeSlots->signal(); });
    co_await judgeTop(std::move(search), std::move(storefront), service, std::move(token));
}

QCoro::Task<void> SearchTopStore::startJudgedFill(QString storefront, QStringList searches,
                                                  bool judge, CancellationToken token) {
    const QString code = storefront.toLower();
    const QPointer<SearchTopStore> self(this);
    ++m_fills;
    const auto fillEnds = ScopeExit([self] {
        if (self) {
            --self->m_fills;
        }
    });
    QFuture<SearchKey::Distinct> keying = SearchKey::distinctAside(code, searches);
    const SearchKey::Distinct distinct = co_await keying;
    if (!self) {
        co_return;
    }
    const QStringList& kept = distinct.searches;
    const QStringList& keys = distinct.keys;
    co_await restoreKeys(keys);
    if (!self) {
        co_return;
    }

    // One fill per storefront reads at a time; a later one waits for the earlier to end.
    auto otherFill = waitWhile([self, code] { return self && self->m_filling.contains(code); },
                               kWaitSeconds, token);
    if (!co_await std::move(otherFill) || !self) {
        co_return;
    }

    const QString today = Clock::current().today();
    std::unique_ptr<JudgeService> service;
    if (!m_judgeRefused && judge) {
        if (const std::optional<JudgeAuth> auth = m_judgeAuth()) {
            service = std::make_unique<JudgeService>(*auth, kClassifierModel, kClassifierPermits);
        }
    }
    const std::optional<qint64> day = dayNumber(QStringView(today));
    const QString cutoff = day ? dayString(*day - kFreshDays) : today;
    QStringList toRead;
    toRead.reserve(kept.size());
    QStringList toJudge;
    // The keys of the searches to read, made once above.
    QSet<QString> pending;
    pending.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto known = m_tops.constFind(keys[i]);
        if (known == m_tops.constEnd() || TextForms::codePointLess(known->date, cutoff)) {
            toRead.append(kept[i]);
            pending.insert(keys[i]);
        } else if (service &&
                   !entriesToJudge(known->entries, m_aims.value(keys[i]), today)
                        .isEmpty()) {
            toJudge.append(kept[i]);
        }
    }
    if (toRead.isEmpty() && toJudge.isEmpty()) {
        co_return;
    }

    m_filling.insert(code, {0, int(toRead.size() + toJudge.size())});
    SearchKey::addUnderWay(m_reading, pending);
    notifyChanged();
    const auto finish = ScopeExit([this, code] {
        m_filling.remove(code);
        notifyChanged();
    });
    // Whatever ends the reading, the searches it did not get to are no longer being read.
    const std::function<void()> stopReading = [this, &pending] {
        if (!pending.isEmpty()) {
            m_reading.subtract(pending);
            pending.clear();
            notifyChanged();
        }
    };
    const auto readingEnds = ScopeExit(stopReading);

    AsyncSemaphore freeSlots(kJudgingsAtOnce);
    std::vector<QCoro::Task<void>> judgings;
    const std::function enqueue = [&](const QString& search) {
        m_asking.insert(searchKey(code, search));
        m_changes.note(searchKey(code, search));
        notifyChanged();
        judgings.push_back(judgeWhenFree(search, code, service.get(), &freeSlots, token));
    };
    for (const QString& search : toJudge) {
        enqueue(search);
    }

    for (const QString& search : toRead) {
        if (token.isCancelled() || m_isBusy()) {
            break;
        }
        ITunesResponse answer;
        try {
            answer = co_await m_client->search(search, code, kResultLimit, true, false,
                                               kSearchAttempts, token);
        } catch (...) {
            // A failed store search quietly ends the reading; the older tops stay.
            break;
        }
        const SearchTop top = SearchTop::fromResults(Clock::current().today(), answer.results);
        pending.remove(searchKey(code, search));
        m_reading.remove(searchKey(code, search));
        fillTopResults(top, code, search);
        if (service &&
            !entriesToJudge(top.entries, m_aims.value(searchKey(code, search)), today)
                 .isEmpty()) {
            enqueue(search);
        } else {
            progressStep(code);
        }
    }

    stopReading();
    co_await awaitAll(std::move(judgings));
}

} // namespace vantora
