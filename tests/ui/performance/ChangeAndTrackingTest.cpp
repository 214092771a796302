/*
 * Checks the wording and figures that follow a listing change, and the summary of followed
 * searches. The change tests take one ChangeImpact, alter a few fields and compare the texts,
 * groups and sheet made from it. The tracking tests pass lines through TrackingSummary::sorted and
 * then cards, or have TrackingSummary::lines build them from searches, rank points and two
 * listings, for long lists on the shared worker pool. The default QLocale is process-wide state,
 * so the tests that expect written dates set it themselves.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDeadlineTimer>
#include <QFuture>
#include <QLabel>
#include <QLocale>
#include <QThread>
#include <QtConcurrent>

#include "platform/WorkerPool.h"
#include "support/ui/PictureFaults.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/performance/ChangeResultsSheet.h"
#include "ui/performance/ChangeResultsTexts.h"
#include "ui/performance/TrackingSummary.h"

namespace vantora {
namespace {

// The figures can be worked out by hand: 1400 impressions over 14 days are 100 a day and 1680 are
// 120, while 140 downloads stay at 10 a day. Title, subtitle and version differ between the two
// listing states; the keyword field is the same until a test changes it.
ChangeImpact changeImpact() {
    ChangeImpact impact;
    impact.change.day = QStringLiteral("2025-03-03");
    impact.change.locale = QStringLiteral("en-US");
    impact.change.before = {QStringLiteral("Habit"), QStringLiteral("Daily"), QStringLiteral("a"), QStringLiteral("2.0")};
    impact.change.after = {QStringLiteral("Habit Pro"), QStringLiteral("Daily goals"), QStringLiteral("a"), QStringLiteral("2.1")};
    impact.beforeDays = 14;
    impact.afterDays = 14;
    impact.before.impressions = 1400;
    impact.before.firstDownloads = 140;
    impact.after.impressions = 1680;
    impact.after.firstDownloads = 140;
    const auto move = [](const char* search, Coverage before, Coverage after, std::optional<qint64> rankBefore,
                         std::optional<qint64> rankAfter) {
        return SearchMove{QString::fromLatin1(search), before, after, rankBefore, rankAfter, true, true};
    };
    impact.searches = {
        move("habit pro", Coverage::none, Coverage::title, std::nullopt, 12),
        move("daily", Coverage::title, Coverage::partly, 8, 9),
        move("tracker", Coverage::subtitle, Coverage::none, 20, 40),
        move("goals", Coverage::title, Coverage::keywordField, 30, 26),
        move("streak", Coverage::title, Coverage::title, 30, 28),
        move("log", Coverage::none, Coverage::partly, 50, 10),
    };
    return impact;
}

TEST(ChangeResultsTextsTest, SentenceAndWindows) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // beforeLabel and afterLabel take no locale, so the default one decides how their dates read.
    // Without this line the expected month names would depend on the machine.
    QLocale::setDefault(english);
    ChangeImpact impact = changeImpact();
    impact.change.writtenByVantora = true;
    EXPECT_EQ(ChangeResultsTexts::sentence(impact.change, english),
              QStringLiteral("Vantora wrote a new title and subtitle for your en-US listing to version 2.1 in "
                             "App Store Connect on Mar 3. Results count from that day; the store shows it "
                             "once Apple releases the version."));
    impact.change.writtenByVantora = false;
    // With no version the sentence leaves it out, and with keywords that differ from those before
    // it names the keyword field as a third changed part.
    impact.change.after.version.clear();
    impact.change.after.keywords = QStringLiteral("b");
    EXPECT_EQ(ChangeResultsTexts::sentence(impact.change, english),
              QStringLiteral("Your update was first seen on Mar 3 with a new title, subtitle, and keyword field "
                             "for your en-US listing."));
    // The window before is the 14 days that end on the eve of the change: Feb 17 to Feb 28 is 12
    // days, and Mar 1 and 2 make 14. The window after opens three days after Mar 3, and both its
    // ends count, so it runs from Mar 6 to Mar 19.
    EXPECT_EQ(ChangeResultsTexts::beforeLabel(impact), QStringLiteral("Feb 17 \u2013 Mar 2"));
    EXPECT_EQ(ChangeResultsTexts::afterLabel(impact), QStringLiteral("Mar 6 \u2013 Mar 19"));
    impact.afterDays = 1;
    EXPECT_EQ(ChangeResultsTexts::afterLabel(impact), QStringLiteral("Mar 6"));
    impact.afterDays = 0;
    impact.beforeDays = 0;
    EXPECT_EQ(ChangeResultsTexts::afterLabel(impact), QStringLiteral("No data yet"));
    EXPECT_EQ(ChangeResultsTexts::beforeLabel(impact), QStringLiteral("No data"));
}

TEST(ChangeResultsTextsTest, TrafficGroupsAndSpokenCoverage) {
    ChangeImpact impact = changeImpact();
    const QList<TrafficRow> rows = ChangeResultsTexts::traffic(impact);
    // Traffic is compared per day, not in total: 1400 / 14 is 100 and 1680 / 14 is 120, hence 20%
    // more. The third row is a rate, so its change is in points: 140 / 1400 is 10%, 140 / 1680 is
    // 8.3%, and the difference is 1.7.
    EXPECT_EQ(rows[0].before, QStringLiteral("100"));
    EXPECT_EQ(rows[0].change, QStringLiteral("20% more"));
    EXPECT_EQ(rows[1].before, QStringLiteral("10.0"));
    EXPECT_EQ(rows[1].change, QStringLiteral("no change"));
    EXPECT_EQ(rows[2].change, QStringLiteral("down 1.7 points"));
    EXPECT_EQ(rows[2].direction, -1);

    const QList<SearchGroup> groups = ChangeResultsTexts::groups(impact);
    EXPECT_EQ(groups[0].searches.size(), 1);
    EXPECT_EQ(groups[1].searches.first().search, QStringLiteral("daily"));
    EXPECT_EQ(groups[2].searches.first().search, QStringLiteral("tracker"));
    // A fully covered search moving 4 places is listed; one moving 2 is not; partly to none is not.
    ASSERT_EQ(groups[3].searches.size(), 1);
    // goals rises from 30 to 26 and is listed although its coverage moves from the title to the
    // keyword field. log climbs from 50 to 10 but is only partly covered afterwards, so it stays
    // out.
    EXPECT_EQ(groups[3].searches.first().search, QStringLiteral("goals"));
    // A search without a rank counts as if it stood at 201, one past the 200 places that are
    // looked at: 201 - 12 is 189. A first appearance can then be measured like any other rise.
    EXPECT_EQ(ChangeResultsTexts::rankMove(impact.searches[0]), 189);
    EXPECT_TRUE(ChangeResultsTexts::afterCoverageSpoken(Coverage::title).startsWith(QStringLiteral("after the update, ")));
    EXPECT_FALSE(ChangeResultsTexts::afterCoverageSpoken(Coverage::none).contains(QStringLiteral("with the plan")));

    // With no days after the change there is nothing to average, so the figure and the change are
    // empty instead of reading as zero.
    impact.afterDays = 0;
    EXPECT_FALSE(ChangeResultsTexts::traffic(impact)[0].after);
    EXPECT_FALSE(ChangeResultsTexts::traffic(impact)[0].change);
    impact.searches.clear();
    EXPECT_TRUE(ChangeResultsTexts::explanation(impact).startsWith(QStringLiteral("Rank tracking started")));
}

TEST(ChangeResultsTextsTest, SheetLooksRight) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ChangeResultsSheet sheet(changeImpact());
    EXPECT_EQ(test::pictureFaults(sheet).join(QLatin1Char('\n')).toStdString(), "");
    // The sheet's title is announced as the heading it looks like.
    QStringList headings;
    for (QLabel* label : sheet.findChildren<QLabel*>()) {
        // The query can give null, so the pointer is checked before its role is read. Qt owns the
        // interface, and it must not be deleted here.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
        if (spoken && spoken->role() == QAccessible::Heading) {
            headings.append(spoken->text(QAccessible::Name));
        }
    }
    EXPECT_TRUE(headings.contains(QStringLiteral("Results of your update"))) << headings.join(u'|').toStdString();
    // A rise is the kit's drawn arrow before its words, not an arrow character read out with them.
    QStringList texts;
    for (QLabel* label : sheet.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("20% more"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QChar(0x2197)));
    EXPECT_FALSE(texts.join(u'|').contains(QChar(0x2198)));
    QStringList symbols;
    for (SymbolGlyph* glyph : sheet.findChildren<SymbolGlyph*>()) {
        symbols.append(glyph->name());
    }
    EXPECT_TRUE(symbols.contains(QStringLiteral("arrow.up.right"))) << symbols.join(u'|').toStdString();
    test::saveShots(sheet, QStringLiteral("performance-change-results"));
}

// The nested optional tells three cases apart. An empty outer value leaves latest unset, as for a
// search never checked; an outer value with an empty rank is a check that found no rank; a number
// is the rank found. A caller passes std::nullopt for the first and std::optional<qint64>() for
// the second.
TrackingLine trackingLine(const char* search, Coverage now, Coverage plan, std::optional<std::optional<qint64>> rank) {
    TrackingLine line;
    line.search = QString::fromLatin1(search);
    line.now = now;
    line.plan = plan;
    if (rank) {
        line.latest = RankPoint{QStringLiteral("2025-03-01"), QStringLiteral("us"), line.search, *rank};
    }
    return line;
}

TEST(TrackingSummaryTest, CardsFollowTheNewestChecks) {
    const QList<MetricCard::Content> none = TrackingSummary::cards({}, true);
    EXPECT_EQ(none[0].value, MetricValue::ofTotal(QStringLiteral("0"), QStringLiteral("0")));
    EXPECT_EQ(none[1].note, QStringLiteral("Ranks not checked yet"));
    EXPECT_EQ(none[2].note, QStringLiteral("Not in the first 200 for any of these yet"));

    // This search was checked and not found, which is worded differently from never having been
    // checked. It has no coverage now but would be in the title with the plan, so the plan covers
    // 1.
    const QList<TrackingLine> unranked = TrackingSummary::sorted(
        {trackingLine("a", Coverage::none, Coverage::title, std::optional<qint64>())});
    EXPECT_EQ(TrackingSummary::cards(unranked, false)[1].note, QStringLiteral("Not in Apple's first 200 yet"));
    EXPECT_EQ(TrackingSummary::cards(unranked, false)[0].note, QStringLiteral("By title and subtitle. The plan covers 1"));

    const QList<TrackingLine> lines = TrackingSummary::sorted({
        trackingLine("zeta", Coverage::partly, Coverage::title, 4),
        trackingLine("alpha", Coverage::title, Coverage::title, 4),
        trackingLine("mid", Coverage::none, Coverage::none, 11),
    });
    // zeta and alpha share rank 4, so coverage now decides, and the title beats partial coverage.
    // Ranks 4 and 4 are in the top 10 and 11 is not; alpha is named for #4 and zeta is the 1 more.
    // Only alpha is covered in full, hence 1 of 3.
    EXPECT_EQ(lines.first().search, QStringLiteral("alpha"));
    const QList<MetricCard::Content> cards = TrackingSummary::cards(lines, true);
    EXPECT_EQ(cards[1].note, QStringLiteral("2 of them in the top 10"));
    EXPECT_EQ(cards[2].value, MetricValue::plain(QStringLiteral("#4")));
    EXPECT_EQ(cards[2].note, QStringLiteral("alpha and 1 more"));
    EXPECT_EQ(cards[0].value, MetricValue::ofTotal(QStringLiteral("1"), QStringLiteral("3")));
}

TEST(TrackingSummaryTest, LinesSortByRankThenCoverageNowThenWithThePlanThenText) {
    const QList<TrackingLine> lines = TrackingSummary::sorted({
        trackingLine("never checked", Coverage::title, Coverage::title, std::nullopt),
        trackingLine("not in 200", Coverage::title, Coverage::title, std::optional<qint64>()),
        trackingLine("beta", Coverage::partly, Coverage::title, 7),
        trackingLine("alpha", Coverage::partly, Coverage::title, 7),
        trackingLine("gamma", Coverage::partly, Coverage::subtitle, 7),
        trackingLine("delta", Coverage::title, Coverage::none, 7),
        trackingLine("first", Coverage::none, Coverage::none, 1),
    });
    QStringList order;
    for (const TrackingLine& line : lines) {
        order.append(line.search);
    }
    // Rank counts first, so first leads with rank 1 despite having no coverage. Of the four at
    // rank 7, delta wins by its title coverage now, gamma falls back because its plan reaches only
    // the subtitle, and alpha and beta differ by text alone. The two without a rank come last,
    // however good their coverage.
    EXPECT_EQ(order, QStringList({QStringLiteral("first"), QStringLiteral("delta"),
                                  QStringLiteral("alpha"), QStringLiteral("beta"),
                                  QStringLiteral("gamma"), QStringLiteral("not in 200"),
                                  QStringLiteral("never checked")}));
    // Each line keeps what it holds as it moves to its place.
    EXPECT_EQ(lines[2].latest->search, QStringLiteral("alpha"));
    EXPECT_EQ(lines[1].now, Coverage::title);
}

// Thousands of followed searches over a few words, every fourth with a point and every eighth
// ranked, and the listings they are weighed against.
struct ManySearches {
    ListingWords live;
    ListingWords planned;
    QStringList searches;
    QList<RankPoint> points;

    QList<TrackingLine> lines() const {
        return TrackingSummary::lines(searches, points, QStringLiteral("us"), live, planned);
    }
};

ManySearches manySearches() {
    const ListingWords live(ListingState{QStringLiteral("Habit Tracker"),
                                         QStringLiteral("Daily goals"),
                                         QStringLiteral("streak,mood"), QStringLiteral("1.0")});
    const ListingWords planned(ListingState{QStringLiteral("Habit Pro"),
                                            QStringLiteral("Mood diary"),
                                            QStringLiteral("goals,streak"), QStringLiteral("1.1")});
    const QStringList words{QStringLiteral("habit"), QStringLiteral("tracker"),
                            QStringLiteral("daily"), QStringLiteral("goals"),
                            QStringLiteral("streak"), QStringLiteral("mood"),
                            QStringLiteral("diary"), QStringLiteral("pro"),
                            QStringLiteral("water")};
    QStringList searches;
    QList<RankPoint> points;
    for (qsizetype index = 0; index < TrackingSummary::weighedInPartsFrom * 3; ++index) {
        const qsizetype count = words.size();
        QString search = words[index % count];
        // The first word repeats every 9 entries, a second is added in two of three blocks of 9,
        // and a third in every other block of 81. Index 120 has all three: 120 % 9 is 3 for goals,
        // 120 / 9 is 13 and picks words[4], streak, and 120 / 81 is 1 for tracker. Texts do
        // repeat: index 162 is plain habit again, like index 0.
        if (index / count % 3 != 0) {
            search += u' ' + words[index / count % count];
        }
        if (index / (count * count) % 2 != 0) {
            search += u' ' + words[index / (count * count) % count];
        }
        searches.append(search);
        // Index 4 gets a point without a rank, as for a check that found nothing. Index 8 gets
        // rank 9, and index 256 gets 256 % 250 + 1, which is 7. Many ranks tie, so the later sort
        // keys are used too.
        if (index % 4 == 0) {
            points.append(RankPoint{QStringLiteral("2025-03-02"), QStringLiteral("us"), search,
                                    index % 8 == 0 ? std::optional<qint64>(index % 250 + 1)
                                                   : std::nullopt});
        }
    }
    return ManySearches{live, planned, searches, points};
}

// Thousands of searches are weighed in parts on the workers: each line is what weighing its
// search among a few gives, and the lines stand in the same order.
TEST(TrackingSummaryTest, ThousandsOfSearchesAreWeighedAsAFewAre) {
    const ManySearches many = manySearches();
    const QStringList& searches = many.searches;
    const QList<RankPoint>& points = many.points;
    const ListingWords& live = many.live;
    const ListingWords& planned = many.planned;
    QList<TrackingLine> fewAtATime;
    for (qsizetype from = 0; from < searches.size(); from += 100) {
        // Each slice of 100 searches gets the whole list of points, just as the full run does,
        // because the same text can occur in several slices.
        fewAtATime.append(TrackingSummary::lines(searches.mid(from, 100), points,
                                                 QStringLiteral("us"), live, planned));
    }
    // Each slice is sorted only within itself, so the joined list is sorted once more before it is
    // compared place by place.
    fewAtATime = TrackingSummary::sorted(fewAtATime);
    const QList<TrackingLine> all = many.lines();
    ASSERT_EQ(all.size(), fewAtATime.size());
    for (qsizetype index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(all[index].search, fewAtATime[index].search);
        EXPECT_EQ(all[index].now, fewAtATime[index].now);
        EXPECT_EQ(all[index].plan, fewAtATime[index].plan);
        EXPECT_EQ(all[index].rankKey(), fewAtATime[index].rankKey());
        EXPECT_EQ(all[index].history.size(), fewAtATime[index].history.size());
    }
}

// The tracking cards weigh their searches on a worker: with every worker busy, that one among
// them, the weighing still ends, this worker doing the parts nobody else is free for.
TEST(TrackingSummaryTest, ThousandsOfSearchesAreWeighedOnTheOnlyWorker) {
    const ManySearches many = manySearches();
    const int workers = workerPool()->maxThreadCount();
    // With a limit of one, the task below takes the only worker. Parts queued on the same pool
    // could then not start, and a weighing that merely waited for them would hang.
    workerPool()->setMaxThreadCount(1);
    QFuture<QList<TrackingLine>> weighing =
        QtConcurrent::run(workerPool(), [&many] { return many.lines(); });
    // Waited for on this thread, which the pool's one worker never needs.
    const QDeadlineTimer limit(60'000);
    // Polling with a limit turns a weighing that never ends into a failed test, while
    // waitForFinished has no timeout and would block the whole run.
    while (!weighing.isFinished() && !limit.hasExpired()) {
        QThread::msleep(5);
    }
    // The limit is restored before the assertion, because a failed ASSERT_TRUE returns from the
    // test at once and would leave the shared pool with one worker.
    workerPool()->setMaxThreadCount(workers);
    ASSERT_TRUE(weighing.isFinished()) << "the weighing waited for a worker that never came";
    EXPECT_EQ(weighing.result().size(), many.searches.size());
}

TEST(TrackingSummaryTest, ResultsOpenFourteenDaysAfterTheChange) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The fourteen days carry over month and year: Dec 25 plus 14 is Jan 8. A text that is not a
    // day comes back unchanged.
    EXPECT_EQ(TrackingSummary::resultsDay(QStringLiteral("2024-12-25")), QStringLiteral("2025-01-08"));
    EXPECT_EQ(TrackingSummary::resultsDay(QStringLiteral("bad")), QStringLiteral("bad"));
    ListingChange change;
    change.day = QStringLiteral("2024-03-01");
    // Mar 1 plus 14 is Mar 15. On Mar 14 the line still announces that day; on Mar 15 ready turns
    // true and the line has no value any more.
    EXPECT_EQ(TrackingSummary::resultsLine(change, QStringLiteral("2024-03-14")), QStringLiteral("Results on Mar 15"));
    EXPECT_FALSE(TrackingSummary::ready(QStringLiteral("2024-03-14"), change.day));
    EXPECT_TRUE(TrackingSummary::ready(QStringLiteral("2024-03-15"), change.day));
    EXPECT_EQ(TrackingSummary::resultsLine(change, QStringLiteral("2024-03-15")), std::nullopt);
    EXPECT_EQ(TrackingSummary::updateLine(change), QStringLiteral("Your update, first seen Mar 1"));
    change.isReleaseDay = true;
    EXPECT_EQ(TrackingSummary::updateLine(change), QStringLiteral("Your update on Mar 1"));
}

} // namespace
} // namespace vantora
