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

// Kept out of the anonymous namespace: coroutine frames with linkage hold it.
struct CachedFiles {
    std::optional<QByteArray> top;
    std::optional<QByteArray> aims;
};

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

QCoro::Task<void> SearchTopStore::restoreKey(QString key) {
    if (m_read.contains(key)) {
        co_return;
    }
    // Marked before the read, so a second restore started meanwhile reads nothing.
    m_read.insert(key);
    notifyChanged();
    // The store may go while its disk is read: after the wait it is touched only if still there.
    const QPointer<SearchTopStore> self(this);
    auto reading = QtConcurrent::run(&m_disk, [cache = m_cache, fileKey = cacheFileKey({key})] {
        return CachedFiles{cache->read(kTopBucket, fileKey), cache->read(kAimBucket, fileKey)};
    });
    const CachedFiles files = co_await reading;
    if (!self) {
        co_return;
    }
    if (files.top && !m_tops.contains(key)) {
        try {
            m_tops.insert(key, SearchTop::decode(*files.top));
            ++m_topsVersion;
            m_changes.note(key);
            notifyChanged();
        } catch (const Error&) {
        }
    }
    if (files.aims && !m_aims.contains(key)) {
        try {
            m_aims.insert(key, decodeAimTable(*files.aims));
            m_changes.note(key);
            notifyChanged();
        } catch (const Error&) {
        }
    }
}

QCoro::Task<void> SearchTopStore::restore(QString storefront, QStringList searches) {
    const QPointer<SearchTopStore> self(this);
    for (const QString& search : searches) {
        // A key read before costs no call: a large run's every read asks for thousands.
        QString key = searchKey(storefront, search);
        if (!m_read.contains(key)) {
            co_await restoreKey(std::move(key));
            if (!self) {
                co_return;
            }
        }
    }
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
    QFuture<SearchKey::Distinct> keying = SearchKey::distinctAside(code, searches);
    const SearchKey::Distinct distinct = co_await keying;
    if (!self) {
        co_return;
    }
    const QStringList& kept = distinct.searches;
    const QStringList& keys = distinct.keys;
    for (const QString& key : keys) {
        co_await restoreKey(key);
        if (!self) {
            co_return;
        }
    }

    // One fill per storefront reads at a time; a later one waits for the earlier to end.
    auto otherFill =
        waitWhile([this, code] { return m_filling.contains(code); }, kWaitSeconds, token);
    if (!co_await std::move(otherFill)) {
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
    QStringList toJudge;
    // The keys of the searches to read, made once above.
    QSet<QString> pending;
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
    m_reading.unite(pending);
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
