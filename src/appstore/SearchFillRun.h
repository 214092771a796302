#pragma once

// The fill routine of SearchFill, included by the stores' sources that run it, so that the many
// sources that only read a store do not compile it.

#include <algorithm>

#include <QFuture>
#include <QPointer>

#include <qcorofuture.h>

#include "appstore/SearchFill.h"
#include "appstore/SearchKey.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/ConcurrentMap.h"
#include "platform/DayString.h"
#include "platform/Error.h"
#include "platform/Observable.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"

namespace vantora {

template<typename Answer>
QCoro::Task<void> SearchFill::run(Steps<Answer> steps, QString storefront, QStringList searches,
                                  CancellationToken token) {
    // The store, and this with it, may go while a wait lasts (its client's waits end when the
    // client goes, after the store): after each wait they are touched only while it is there.
    const QPointer<Observable> store(m_store);
    ++m_running;
    const ScopeExit fillEnds([this, store] {
        if (store) {
            --m_running;
        }
    });
    const QString code = storefront.toLower();
    QFuture<SearchKey::Distinct> keying = SearchKey::distinctAside(code, searches);
    const SearchKey::Distinct distinct = co_await keying;
    if (!store) {
        co_return;
    }
    const QStringList& unique = distinct.searches;
    const QStringList& keys = distinct.keys;
    co_await steps.restore(keys);
    if (!store) {
        co_return;
    }

    // One fill per storefront reads at a time; a later one waits for the earlier to end.
    auto otherFill = waitWhile([this, store, code] { return store && m_filling.contains(code); },
                               turnPollSeconds, token);
    if (!co_await std::move(otherFill) || !store) {
        co_return;
    }

    const FollowUp& follow = steps.follow;
    if (follow.prepare) {
        follow.prepare();
    }
    const QString today = Clock::current().today();
    const std::optional<qint64> day = dayNumber(QStringView(today));
    const QString cutoff = day ? dayString(*day - m_pace.freshDays) : today;
    QStringList toRead;
    toRead.reserve(unique.size());
    // The keys of the searches to read, made once above.
    QSet<QString> unread;
    unread.reserve(unique.size());
    QStringList toFollow;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        const std::optional<QString> date = steps.dateOf(keys[i]);
        if (!date || TextForms::codePointLess(*date, cutoff)) {
            toRead.append(unique[i]);
            unread.insert(keys[i]);
        } else if (follow.needed && follow.needed(keys[i], today)) {
            toFollow.append(unique[i]);
        }
    }
    if (toRead.isEmpty() && toFollow.isEmpty()) {
        co_return;
    }

    m_filling.insert(code, {0, int(toRead.size() + toFollow.size())});
    SearchKey::addUnderWay(m_underWay, unread);
    m_notify();
    const ScopeExit fillingEnds([this, store, code] {
        if (store) {
            finish(code);
        }
    });
    // However the reading ends, the searches it did not get to are no longer being read.
    const std::function<void()> stopReading = [this, store, &unread] {
        if (store && !unread.isEmpty()) {
            m_underWay.subtract(unread);
            unread.clear();
            m_notify();
        }
    };
    const ScopeExit readingEnds(stopReading);
    for (const QString& search : toFollow) {
        follow.start(search);
    }

    for (qsizetype start = 0; start < toRead.size(); start += m_pace.round) {
        if (!store || token.isCancelled() || (steps.stopping && steps.stopping())) {
            break;
        }
        const QStringList round = toRead.mid(start, m_pace.round);
        // Made outside the await: a lambda built inside a co_await expression is not safe with
        // every compiler the program supports. The store's client goes with it: once the store
        // is gone, no search of the round starts on it.
        std::function readOne = [store, read = steps.read,
                                 today](QString search) -> QCoro::Task<Answer> {
            if (!store) {
                throw CancelledError();
            }
            return read(std::move(search), today);
        };
        auto reading = concurrentMap(round, m_pace.atOnce, {}, readOne);
        const auto answers = co_await std::move(reading);
        if (!store) {
            break;
        }
        bool failed = false;
        // The round's entries, what is left to read and the progress are told as one change.
        const Observable::BatchGuard told(*m_store);
        int done = 0;
        for (qsizetype i = 0; i < std::min(round.size(), answers.size()); ++i) {
            const bool answered = answers[i].isSuccess();
            if (!answered && m_pace.failureEndsReading) {
                failed = true;
                continue;
            }
            const QString key = SearchKey::inStorefront(code, round[i]);
            unread.remove(key);
            m_underWay.remove(key);
            if (answered) {
                steps.keep(round[i], answers[i].value());
                if (follow.needed && follow.needed(key, today)) {
                    follow.start(round[i]);
                    continue;
                }
            }
            ++done;
        }
        m_notify();
        step(code, done);
        if (failed) {
            break;
        }
    }

    stopReading();
    if (follow.ended) {
        co_await follow.ended();
    }
}

} // namespace vantora
