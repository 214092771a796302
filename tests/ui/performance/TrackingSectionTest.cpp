#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/AnalysisRun.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "support/ui/WidgetShots.h"
#include "tracking/RankTracker.h"
#include "ui/kit/MetricCard.h"
#include "ui/performance/TrackingSection.h"

namespace vantora {
namespace {

TEST(TrackingSectionTest, CardsCoverTheFollowedSearches) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>());
    auto app = std::make_shared<TrackedApp>(QStringLiteral("77"), QStringLiteral("Habit Pro"),
                                            QStringLiteral("Maker"), QStringLiteral("us"), QString(),
                                            QStringLiteral("Daily goals"), QString(), std::nullopt);
    auto run = std::make_shared<AnalysisRun>();
    run->setStorefront(QStringLiteral("US"));
    app->followSearches({QStringLiteral("habit tracker"), QStringLiteral("daily goals"),
                         QStringLiteral("mood diary")},
                        QStringLiteral("us"));
    services.analysis().ranks().setPoints(
        {{app->appId(),
          {RankPoint{QStringLiteral("2025-03-01"), QStringLiteral("us"), QStringLiteral("daily goals"), 3},
           RankPoint{QStringLiteral("2025-03-01"), QStringLiteral("us"), QStringLiteral("habit tracker"), 40}}}});
    const ListingState live{QStringLiteral("Habit Pro"), QStringLiteral("Daily goals"), QString(), QString()};
    const ListingState planned{QStringLiteral("Habit Tracker Pro"), QStringLiteral("Daily goals, mood diary"),
                               QString(), QString()};
    TrackingSection section(services.analysis(), services.asc(), services.publishCenter(), app, run, live,
                            planned, TrackingSection::Part::both);
    section.resize(1000, 200);
    section.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    const QList<TrackingLine> lines = section.lines();
    // The followed list, with the parts of the app's name the section follows too.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first().search, QStringLiteral("daily goals"));
    // No listing change is known, so the update line takes no room.
    EXPECT_FALSE(section.latestChange());
    EXPECT_EQ(section.resultsButton(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(section.findChildren<MetricCard*>().size(), 3);
    test::saveShots(section, QStringLiteral("performance-tracking"));
}

} // namespace
} // namespace vantora
