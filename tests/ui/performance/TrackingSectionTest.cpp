#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "analysis/AnalysisSession.h"
#include "analysis/FollowedSearchParts.h"
#include "appstore/AppInfoStore.h"
#include "app/AppServices.h"
#include "model/AnalysisRun.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "support/FakeHttpServer.h"
#include "support/PoolHold.h"
#include "support/WaitUntil.h"
#include "support/ui/WidgetShots.h"
#include "tracking/RankTracker.h"
#include "platform/MotionPreference.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Motion.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/ShownWhole.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/performance/TrackingSection.h"

namespace vantora {
namespace {

struct TrackingFixture {
    TrackingFixture() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        run->setStorefront(QStringLiteral("US"));
        app->followSearches({QStringLiteral("habit tracker"), QStringLiteral("daily goals"),
                             QStringLiteral("mood diary")},
                            QStringLiteral("us"));
        services.analysis().ranks().setPoints(
            {{app->appId(),
              {RankPoint{QStringLiteral("2025-03-01"), QStringLiteral("us"), QStringLiteral("daily goals"), 3},
               RankPoint{QStringLiteral("2025-03-01"), QStringLiteral("us"), QStringLiteral("habit tracker"), 40}}}});
    }

    // The App Store lookup the section starts goes to an address that refuses at once.
    AppServices services{ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{test::FakeHttpServer::refusingUrl(),
                                                test::FakeHttpServer::refusingUrl(),
                                                test::FakeHttpServer::refusingUrl()}};
    std::shared_ptr<TrackedApp> app = std::make_shared<TrackedApp>(
        QStringLiteral("77"), QStringLiteral("Habit Pro"), QStringLiteral("Maker"), QStringLiteral("us"),
        QString(), QStringLiteral("Daily goals"), QString(), std::nullopt);
    std::shared_ptr<AnalysisRun> run = std::make_shared<AnalysisRun>();
    ListingState live{QStringLiteral("Habit Pro"), QStringLiteral("Daily goals"), QString(), QString()};
    ListingState planned{QStringLiteral("Habit Tracker Pro"), QStringLiteral("Daily goals, mood diary"),
                         QString(), QString()};
};

bool cardsShown(const TrackingSection& section) {
    return section.cards().size() == 3;
}

TEST(TrackingSectionTest, CardsCoverTheFollowedSearches) {
    TrackingFixture fixture;
    TrackingSection section(fixture.services.analysis(), fixture.services.asc(),
                            fixture.services.publishCenter(), fixture.app, fixture.run, fixture.live,
                            fixture.planned, TrackingSection::Part::both);
    section.resize(1000, 200);
    section.show();
    ASSERT_TRUE(test::waitUntil([&] { return cardsShown(section); }));
    const QList<TrackingLine> lines = section.lines();
    // The followed list, with the parts of the app's name the section follows too.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first().search, QStringLiteral("daily goals"));
    // No listing change is known, so the update line takes no room.
    EXPECT_FALSE(section.latestChange());
    EXPECT_EQ(section.findChild<QAbstractButton*>(QStringLiteral("resultsButton")), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(section.findChildren<MetricCard*>().size(), 3);
    test::saveShots(section, QStringLiteral("performance-tracking"));
}

// A rank check brings a result for one search after another, each a change of the ranks (of
// this app or another): the card whose figure moved takes its new digits in place, rolling them
// in over the standard motion, or simply showing them under reduced motion; the other cards are
// left as they were drawn.
TEST(TrackingSectionTest, ARankChangeRollsOnlyTheFigureThatMoved) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        TrackingFixture fixture;
        MotionPreference motion(reduced);
        RankTracker& ranks = fixture.services.analysis().ranks();
        TrackingSection section(fixture.services.analysis(), fixture.services.asc(),
                                fixture.services.publishCenter(), fixture.app, fixture.run,
                                fixture.live, fixture.planned, TrackingSection::Part::headline,
                                &motion);
        section.resize(1000, 200);
        section.show();
        ASSERT_TRUE(test::waitUntil([&] { return cardsShown(section); }));
        const QList<MetricCard*> shown = section.cards();
        const QList<QPointer<MetricCard>> before(shown.begin(), shown.end());
        ASSERT_EQ(before[1]->valueTexts(), (QStringList{QStringLiteral("2"), QStringLiteral("of 4")}));
        const QString coverNote = before[0]->content().note.value_or(QString());

        QHash<QString, QList<RankPoint>> points = ranks.points();
        points[QStringLiteral("99")].append(
            RankPoint{QStringLiteral("2025-03-02"), QStringLiteral("us"), QStringLiteral("daily goals"), 1});
        ranks.setPoints(points);
        // Today's check finds the app in the first 200 for one more search: the coverage card
        // and the best rank stay; the searches that find the app say so.
        points[fixture.app->appId()].append(
            RankPoint{QStringLiteral("2025-03-02"), QStringLiteral("us"), QStringLiteral("mood diary"), 120});
        ranks.setPoints(points);
        ASSERT_TRUE(test::waitUntil([&] {
            return !before[1].isNull() && before[1]->valueTexts().value(0) == QStringLiteral("3");
        }));
        EXPECT_EQ(section.cards(), shown);
        EXPECT_EQ(before[1]->valueTexts(), (QStringList{QStringLiteral("3"), QStringLiteral("of 4")}));
        EXPECT_EQ(before[1]->content().note, QStringLiteral("1 of them in the top 10"));
        RollingFigure* figure = before[1]->figure();
        EXPECT_EQ(figure->rolling(), !reduced);
        if (!reduced) {
            EXPECT_EQ(figure->animation()->duration(), Motion::standard().durationMs());
            EXPECT_TRUE(test::waitUntil([&] { return !figure->rolling(); }));
        }
        EXPECT_EQ(figure->fullText(), QStringLiteral("3"));
        EXPECT_FALSE(before[0]->figure()->rolling());
        EXPECT_EQ(before[0]->content().note, coverNote);
        EXPECT_FALSE(before[2]->figure()->rolling());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(section.findChildren<MetricCard*>().size(), 3);
    }
}

// So many followed searches are counted on a worker; until their counts arrive the row holds
// shimmering cards at the counted cards' height, so what lies below the section stays where the
// first picture put it, at a wide and a narrow page.
TEST(TrackingSectionTest, CardsCountedOnAWorkerArriveWithoutMovingWhatLiesBelow) {
    for (const int width : {1000, 560}) {
        SCOPED_TRACE(width);
        TrackingFixture fixture;
        QStringList many;
        for (int index = 0; index < TrackingSection::countNowBelow + 500; ++index) {
            many << QStringLiteral("habit search %1").arg(index);
        }
        fixture.app->followSearches(many, QStringLiteral("us"));
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* section = new TrackingSection(
            fixture.services.analysis(), fixture.services.asc(), fixture.services.publishCenter(),
            fixture.app, fixture.run, fixture.live, fixture.planned, TrackingSection::Part::headline);
        column->addWidget(section);
        auto* below = new QWidget;
        below->setFixedHeight(40);
        column->addWidget(below);
        column->addStretch(1);
        page.resize(width, 600);
        // The count waits for the test to have pictured the page without it.
        test::PoolHold hold;
        page.show();
        QApplication::processEvents();
        ASSERT_FALSE(cardsShown(*section)) << "counted before the first picture";
        EXPECT_FALSE(ShownWhole::of(page));
        EXPECT_FALSE(section->findChildren<SkeletonBlock*>().isEmpty());
        test::saveShots(*section, QStringLiteral("performance-tracking-waiting-%1").arg(width));
        const int placed = below->y();

        hold.release();
        ASSERT_TRUE(test::waitUntil([&] { return cardsShown(*section); }));
        QApplication::processEvents();
        EXPECT_TRUE(ShownWhole::of(page));
        EXPECT_EQ(below->y(), placed);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(section->findChildren<SkeletonBlock*>().isEmpty());
    }
}

// Thousands of followed searches are counted on a worker. Whatever changes while the count waits
// for one (the listings handed over, the searches followed, the ranks) the cards show what a
// count made afterwards from the section's final inputs shows: figures of older searches or
// ranks are never what stays.
TEST(TrackingSectionTest, CardsCountedAsideShowTheInputsChangedWhileTheyWaited) {
    enum class Change { listings, searches, ranks };
    for (const Change change : {Change::listings, Change::searches, Change::ranks}) {
        SCOPED_TRACE(static_cast<int>(change));
        TrackingFixture fixture;
        QStringList many;
        for (int index = 0; index < TrackingSection::countNowBelow + 500; ++index) {
            many << QStringLiteral("habit search %1").arg(index);
        }
        fixture.app->followSearches(many, QStringLiteral("us"));
        test::PoolHold hold;
        TrackingSection section(fixture.services.analysis(), fixture.services.asc(),
                                fixture.services.publishCenter(), fixture.app, fixture.run,
                                fixture.live, fixture.live, TrackingSection::Part::headline);
        section.resize(1000, 200);
        section.show();
        QApplication::processEvents();
        // The page's Plan arrives while the first count waits for a worker.
        section.setListings(fixture.live, fixture.planned);
        if (change == Change::searches) {
            fixture.app->followSearches({QStringLiteral("mood diary pro")}, QStringLiteral("us"));
        } else if (change == Change::ranks) {
            fixture.services.analysis().ranks().setPoints(
                {{fixture.app->appId(),
                  {RankPoint{QStringLiteral("2025-03-02"), QStringLiteral("us"),
                             QStringLiteral("habit search 7"), 2}}}});
        }
        QApplication::processEvents();
        hold.release();

        const QList<TrackingLine> expected = TrackingSummary::lines(
            FollowedSearchParts::of(*fixture.app, *fixture.run).searches(),
            fixture.services.analysis().ranks().points().value(fixture.app->appId()),
            QStringLiteral("us"), ListingWords(fixture.live), ListingWords(fixture.planned));
        const auto sameAsExpected = [&expected](const QList<TrackingLine>& shown) {
            if (shown.size() != expected.size()) {
                return false;
            }
            for (qsizetype index = 0; index < shown.size(); ++index) {
                const TrackingLine& one = shown[index];
                const TrackingLine& other = expected[index];
                if (one.search != other.search || one.now != other.now ||
                    one.plan != other.plan || one.latest.has_value() != other.latest.has_value()) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(test::waitUntil([&] { return sameAsExpected(section.lines()); }))
            << "the cards kept figures of what was counted first";
        EXPECT_TRUE(cardsShown(section));
    }
}

// Asking the App Store for the app's facts opens a connection on the window's thread, and its
// answer is never in time for the first picture: neither form of the section asks while another
// part of the window still waits for its content, only once the screen has been drawn whole.
TEST(TrackingSectionTest, TheAppIsLookedUpOnlyOnceTheScreenIsDrawnWhole) {
    for (const auto part : {TrackingSection::Part::update, TrackingSection::Part::headline}) {
        SCOPED_TRACE(static_cast<int>(part));
        TrackingFixture fixture;
        QWidget page;
        bool asked = false;
        AppInfoStore& infos = fixture.services.analysis().appInfo();
        QObject::connect(&infos, &Observable::changed, &page, [&] {
            asked = asked || infos.inFlight().contains(fixture.app->appId());
        });
        auto* column = new QVBoxLayout(&page);
        auto* section = new TrackingSection(
            fixture.services.analysis(), fixture.services.asc(), fixture.services.publishCenter(),
            fixture.app, fixture.run, fixture.live, fixture.planned, part);
        column->addWidget(section);
        auto* reading = new QWidget;
        reading->setFixedHeight(40);
        ShownWhole::setWaiting(*reading, true);
        column->addWidget(reading);
        page.resize(800, 400);
        page.show();
        if (part == TrackingSection::Part::headline) {
            ASSERT_TRUE(test::waitUntil([&] { return cardsShown(*section); }));
        }
        for (int picture = 0; picture < 3; ++picture) {
            page.repaint();
            QApplication::processEvents();
        }
        EXPECT_FALSE(asked) << "asked while the screen was not whole";

        ShownWhole::setWaiting(*reading, false);
        page.update();
        EXPECT_TRUE(test::waitUntil([&] { return asked; }));
    }
}

} // namespace
} // namespace vantora
