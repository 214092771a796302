#include "scoring/PopularityStore.h"

#include <algorithm>

#include <QPointer>

#include <qcorofuture.h>

#include "appstore/SearchKey.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"
#include "platform/DayString.h"
#include "scoring/AutocompleteProbe.h"
#include "platform/ConcurrentMap.h"

namespace vantora {

namespace {

constexpr qint64 kFreshDays = 14;
constexpr qsizetype kChunkSize = 6;
constexpr int kProbesAtOnce = 3;
constexpr double kBusyPollSeconds = 0.4;

} // namespace

QCoro::Task<void> PopularityStore::fill(QStringList searches, QString storefront,
                                        CancellationToken token) {
    // The store may go while a wait lasts (its client's waits end when the client goes, after
    // the store): after each wait it is touched only while it is still there.
    const QPointer<PopularityStore> self(this);
    ++m_fills;
    const auto fillEnds = ScopeExit([self] {
        if (self) {
            --self->m_fills;
        }
    });
    const QString code = storefront.toLower();
    QFuture<SearchKey::Distinct> keying = SearchKey::distinctAside(code, searches);
    const SearchKey::Distinct distinct = co_await keying;
    if (!self) {
        co_return;
    }
    const QStringList& unique = distinct.searches;
    const QStringList& keys = distinct.keys;
    co_await loadCachedKeys(keys);
    if (!self) {
        co_return;
    }

    // One fill per storefront probes at a time; a later one waits for the earlier to end.
    auto otherFill = waitWhile([self, code] { return self && self->m_filling.contains(code); },
                               kBusyPollSeconds, token);
    if (!co_await std::move(otherFill) || !self) {
        co_return;
    }

    const QString today = Clock::current().today();
    const std::optional<qint64> day = dayNumber(QStringView(today));
    const QString cutoff = day ? dayString(*day - kFreshDays) : today;
    QStringList needed;
    needed.reserve(unique.size());
    // The keys of the searches needed, made once above.
    QSet<QString> unprobed;
    unprobed.reserve(unique.size());
    for (qsizetype i = 0; i < unique.size(); ++i) {
        const auto known = m_signals.constFind(keys[i]);
        if (known == m_signals.constEnd() || TextForms::codePointLess(known->date, cutoff)) {
            needed.append(unique[i]);
            unprobed.insert(keys[i]);
        }
    }
    if (needed.isEmpty()) {
        co_return;
    }

    const int total = int(needed.size());
    int done = 0;
    SearchKey::addUnderWay(m_probing, unprobed);
    // However the fill ends, the searches it did not probe are no longer being probed.
    const auto probingEnds = ScopeExit([self, &unprobed] {
        if (self && !unprobed.isEmpty()) {
            self->m_probing.subtract(unprobed);
            self->notifyChanged();
        }
    });
    setFilling(code, {done, total});
    for (qsizetype start = 0; start < needed.size(); start += kChunkSize) {
        if (token.isCancelled()) {
            finishFilling(code);
            co_return;
        }
        const QStringList chunk = needed.mid(start, kChunkSize);
        // Made outside the await: a lambda built inside a co_await expression is not safe
        // with every compiler the program supports.
        // The client goes with the store: once the store is gone, no probe starts on it.
        std::function probeOne = [self, today, client = m_client, code,
                                  token](QString search) -> QCoro::Task<PopularitySignals> {
            if (!self) {
                throw CancelledError();
            }
            return probeAutocomplete(std::move(search), today, client, code, token);
        };
        auto pending = concurrentMap(chunk, kProbesAtOnce, {}, probeOne);
        const auto answers = co_await std::move(pending);
        if (!self) {
            co_return;
        }
        for (qsizetype i = 0; i < std::min(chunk.size(), answers.size()); ++i) {
            if (answers[i].isSuccess()) {
                record(answers[i].value(), code, chunk[i]);
            }
        }
        done += int(chunk.size());
        for (const QString& search : chunk) {
            unprobed.remove(signalKey(code, search));
            m_probing.remove(signalKey(code, search));
        }
        setFilling(code, {done, total});
    }
    finishFilling(code);
}

} // namespace vantora
