/*
 * Weighs followed searches against the live and planned listings, and turns the result into the
 * contents of three metric cards and the wording about a listing change. lines() joins each search
 * to its rank history and coverage and finishes in sorted(); cards() depends on that order,
 * because it takes the first line within the first 200 as the best. The rank key drives both the
 * sorting and the card counts. Nothing is kept between calls, and the change wording hangs on
 * resultsDay() and ready().
 */
#include "ui/performance/TrackingSummary.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <utility>

#include <QSemaphore>
#include <QThreadPool>

#include "platform/DayString.h"
#include "platform/WorkerPool.h"
#include "tracking/RankTracker.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

// A point with no rank, or a rank below 1, gives 201, just past the limit of 200 that cards()
// tests. A search with no point gives 1000 and so sorts behind those that were checked: rank 7
// gives 7, rank 0 gives 201.
qint64 TrackingLine::rankKey() const {
    if (!latest) {
        return 1000;
    }
    return latest->rank && *latest->rank >= 1 ? *latest->rank : 201;
}

QList<TrackingLine> TrackingSummary::lines(const QStringList& searches,
                                           const QList<RankPoint>& points,
                                           const QString& storefront, const ListingWords& live,
                                           const ListingWords& planned) {
    const QHash<QString, QList<RankPoint>> histories = RankTracker::histories(points, storefront);
    QList<TrackingLine> lines(searches.size());
    // data() detaches the list here, before any helper starts, so the threads write through a
    // plain pointer and each touches only the elements whose index it was handed.
    TrackingLine* const into = lines.data();
    const auto weigh = [&](qsizetype index) {
        TrackingLine& line = into[index];
        const QString& search = searches[index];
        line.search = search;
        // The lookup is in lower case, so searches that differ only in case share a history.
        // Without points the history is empty and latest stays unset, which cards() counts as not
        // checked.
        line.history = histories.value(search.toLower());
        if (!line.history.isEmpty()) {
            // Relies on the history running from oldest to newest.
            line.latest = line.history.last();
        }
        const QSet<QString> forms = ListingWords::searchForms(search);
        line.now = live.coverage(forms);
        line.plan = planned.coverage(forms);
    };
    if (searches.size() < weighedInPartsFrom) {
        for (qsizetype index = 0; index < searches.size(); ++index) {
            weigh(index);
        }
    } else {
        // Each search is weighed on its own: thousands are spread over the pool's idle workers
        // and this thread, which takes parts until none is left. Only workers free now are
        // asked: this runs on a worker itself, and a helper queued behind it would never start.
        const qsizetype count = searches.size();
        // fetch_add returns the old value, so no two threads get the same part. With 1100 searches
        // the parts start at 0, 250, 500, 750 and 1000, the last ending at 1100; a thread handed
        // 1250 or more stops.
        std::atomic<qsizetype> next{0};
        const auto weighParts = [&] {
            for (qsizetype from = next.fetch_add(weighedPart); from < count;
                 from = next.fetch_add(weighedPart)) {
                for (qsizetype index = from; index < std::min(count, from + weighedPart); ++index) {
                    weigh(index);
                }
            }
        };
        QSemaphore helped;
        int helpers = 0;
        // At most count / 250 helpers are asked, so 1100 searches ask for up to 4 beside this
        // thread. tryStart() returns false when no worker is free, which ends the asking; with no
        // helper at all this thread does every part itself.
        while (helpers < count / weighedPart &&
               workerPool()->tryStart([&weighParts, &helped] {
                   weighParts();
                   helped.release();
               })) {
            ++helpers;
        }
        weighParts();
        // Helpers use this call's local variables by reference, so the function must not go on
        // until each one started has released the semaphore. With 0 helpers this returns at once.
        helped.acquire(helpers);
    }
    return sorted(std::move(lines));
}

QList<TrackingLine> TrackingSummary::sorted(QList<TrackingLine> lines) {
    // A run follows thousands of searches: each line's rank key is worked out once and only
    // their places are sorted, so no line moves until it takes its own place.
    QList<qint64> rankKeys;
    rankKeys.reserve(lines.size());
    for (const TrackingLine& line : std::as_const(lines)) {
        rankKeys.append(line.rankKey());
    }
    QList<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // Reads the lines by index while only the indices move, so the lines must stay put until the
    // sort is over. Coverage compares by the order of its enum values, lower first, and equal
    // lines keep their incoming order.
    std::stable_sort(order.begin(), order.end(), [&lines, &rankKeys](qsizetype a, qsizetype b) {
        if (rankKeys[a] != rankKeys[b]) {
            return rankKeys[a] < rankKeys[b];
        }
        const TrackingLine& first = lines.at(a);
        const TrackingLine& second = lines.at(b);
        if (first.now != second.now) {
            return int(first.now) < int(second.now);
        }
        if (first.plan != second.plan) {
            return int(first.plan) < int(second.plan);
        }
        return QString::compare(first.search, second.search) < 0;
    });
    QList<TrackingLine> inOrder;
    inOrder.reserve(lines.size());
    for (const qsizetype index : std::as_const(order)) {
        // Each index occurs once in the order, so no line is moved from twice.
        inOrder.append(std::move(lines[index]));
    }
    return inOrder;
}

QList<MetricCard::Content> TrackingSummary::cards(const QList<TrackingLine>& lines, bool ascConnected) {
    const int total = int(lines.size());
    int coveredNow = 0;
    int coveredByPlan = 0;
    int checked = 0;
    int inFirst200 = 0;
    int top10 = 0;
    const TrackingLine* best = nullptr;
    for (const TrackingLine& line : lines) {
        // Coverage is counted before the check for a point, so unchecked searches still count on
        // the first card.
        coveredNow += isFull(line.now) ? 1 : 0;
        coveredByPlan += isFull(line.plan) ? 1 : 0;
        if (!line.latest) {
            continue;
        }
        ++checked;
        if (line.rankKey() <= 200) {
            ++inFirst200;
            top10 += line.rankKey() <= 10 ? 1 : 0;
            // Sorted input makes the first line within 200 the best rank; on a tie it is the one
            // that sorted first.
            if (!best) {
                best = &line;
            }
        }
    }
    QList<MetricCard::Content> cards;
    MetricCard::Content covers;
    covers.label = QStringLiteral("Searches your listing covers");
    covers.value = MetricValue::ofTotal(QString::number(coveredNow), QString::number(total));
    covers.note = (ascConnected ? QStringLiteral("The plan covers %1")
                                : QStringLiteral("By title and subtitle. The plan covers %1"))
                      .arg(coveredByPlan);
    covers.help = QStringLiteral("Of the %1 searches Vantora tracks, your listing covers %2 today and "
                                 "would cover %3 with the plan")
                      .arg(total)
                      .arg(coveredNow)
                      .arg(coveredByPlan);
    cards.append(covers);

    MetricCard::Content finds;
    finds.label = QStringLiteral("Searches that find you");
    finds.help = QStringLiteral("Searches where your app is in Apple's first 200 results");
    // No search checked is told apart from searches checked but none ranked, which shows 0 of the
    // total instead of an empty value.
    if (checked == 0) {
        finds.value = MetricValue::empty();
        finds.note = QStringLiteral("Ranks not checked yet");
    } else {
        finds.value = MetricValue::ofTotal(QString::number(inFirst200), QString::number(total));
        if (inFirst200 == 0) {
            finds.note = QStringLiteral("Not in Apple's first 200 yet");
        } else if (top10 == 0) {
            finds.note = QStringLiteral("None in the top 10 yet");
        } else {
            finds.note = QStringLiteral("%1 of them in the top 10").arg(top10);
        }
    }
    cards.append(finds);

    MetricCard::Content bestCard;
    bestCard.label = QStringLiteral("Best rank");
    if (best) {
        // Starts at -1 because the loop also counts the best line itself: three searches at rank 4
        // give 2, and the note reads as the first search and 2 more.
        int others = -1;
        for (const TrackingLine& line : lines) {
            others += line.latest && line.rankKey() == best->rankKey() ? 1 : 0;
        }
        bestCard.value = MetricValue::plain(QStringLiteral("#%1").arg(best->rankKey()));
        bestCard.note = others == 0 ? best->search
                                    : QStringLiteral("%1 and %2 more").arg(best->search).arg(others);
        bestCard.noteSymbol = QStringLiteral("magnifyingglass");
    } else {
        bestCard.value = MetricValue::empty();
        bestCard.note = QStringLiteral("Not in the first 200 for any of these yet");
    }
    cards.append(bestCard);
    return cards;
}

// Going through a day number carries the sum over month ends: a change on 25 January gives 8
// February.
QString TrackingSummary::resultsDay(const QString& changeDay) {
    const std::optional<qint64> day = dayNumber(QStringView(changeDay));
    return day ? dayString(*day + resultsDelay) : changeDay;
}

bool TrackingSummary::ready(const QString& today, const QString& changeDay) {
    // The days are compared as text, which needs both in a form whose text order is date order.
    // The results day itself already counts as ready.
    return today >= resultsDay(changeDay);
}

QString TrackingSummary::updateLine(const ListingChange& change) {
    // A day that is not the release day is worded as the day the change was first seen, not as the
    // day of the update.
    return (change.isReleaseDay ? QStringLiteral("Your update on %1")
                                : QStringLiteral("Your update, first seen %1"))
        .arg(shortDayText(change.day));
}

std::optional<QString> TrackingSummary::resultsLine(const ListingChange& change, const QString& today) {
    // No line once the results are open; until then the text names the day they will be.
    if (ready(today, change.day)) {
        return std::nullopt;
    }
    return QStringLiteral("Results on ") + shortDayText(resultsDay(change.day));
}

QString TrackingSummary::buttonHelp(const ListingChange& change, const QString& today) {
    if (ready(today, change.day)) {
        return QStringLiteral("How search did after your update, compared with the %1 days before it")
            .arg(resultsDelay);
    }
    return QStringLiteral("Results open on %1, %2 days after your update")
        .arg(shortDayText(resultsDay(change.day)))
        .arg(resultsDelay);
}

QString TrackingSummary::whyInfo() {
    // One arg() call fills both places marked %1. The "two weeks" in the text are fixed words that
    // match resultsDelay at 14, so they have to change with it.
    return QStringLiteral(
               "Results open %1 days after your update. Apple takes a few days to re-index a changed "
               "listing, and ranks keep moving for a week or more after that. Search traffic also "
               "rises and falls with the day of the week, so a few days of data can show a gain or a "
               "loss that isn't there. Two weeks give enough settled days to compare fairly with the "
               "two weeks before the update. A new change to your title, subtitle or keywords starts "
               "the %1 days again.")
        .arg(resultsDelay);
}

} // namespace vantora
