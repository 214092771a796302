/*
 * Checks the switchers' decisions as plain values: inputs go into free functions and the returned
 * text, index, link or status is compared, with no widget, model or store built. The functions
 * cover an app's status, the summary of its plans, the moves of the highlight, links dropped or
 * copied, and the Explore button's label and tooltip. An empty optional is an answer in its own
 * right here: no status, no row to highlight, no link to take.
 */
#include <gtest/gtest.h>

#include "ui/shell/SwitcherRules.h"

namespace vantora {
namespace {

using namespace SwitcherRules;

TEST(SwitcherRulesTest, AnalysingBeatsAFailedReadWhichBeatsAReadUnderWay) {
    // App 1 has a failed read and is also being refreshed, app 2 is only being refreshed, and app
    // 3 is in neither set, so each expectation below singles out one rank of the order.
    const QMap<QString, QString> errors{{QStringLiteral("1"), QStringLiteral("Forbidden")}};
    const QSet<QString> refreshing{QStringLiteral("1"), QStringLiteral("2")};
    const std::optional<QString> running = QStringLiteral("1");
    EXPECT_EQ(appStatus(QStringLiteral("1"), true, running, errors, refreshing),
              (AppStatus{AppStatus::Kind::Analyzing, {}}));
    // Nothing runs: the running key is not looked at.
    EXPECT_EQ(appStatus(QStringLiteral("1"), false, running, errors, refreshing),
              (AppStatus{AppStatus::Kind::RefreshFailed, QStringLiteral("Forbidden")}));
    // The running key names app 1, so app 2 gets no analysing status from it and falls through to
    // its refresh.
    EXPECT_EQ(appStatus(QStringLiteral("2"), true, running, errors, refreshing),
              (AppStatus{AppStatus::Kind::Refreshing, {}}));
    EXPECT_EQ(appStatus(QStringLiteral("3"), true, running, errors, refreshing), std::nullopt);
}

TEST(SwitcherRulesTest, PlansNameEachStorefrontOnceInCodeOrder) {
    EXPECT_EQ(plansSummary({}), QStringLiteral("No plan yet"));
    // The repeated "us" is named once, and the upper-case "DE" is still read as Germany. The order
    // is that of the codes, de before us, not that of the input.
    EXPECT_EQ(plansSummary({QStringLiteral("us"), QStringLiteral("DE"), QStringLiteral("us")}),
              QStringLiteral("Plans for Germany and the United States"));
}

TEST(SwitcherRulesTest, TheHighlightStopsAtTheEnds) {
    struct Case {
        int current;
        int count;
        int step;
        std::optional<int> moved;
    };
    // A current index of -1 means nothing is highlighted, and a step either way then lands on row
    // 0. At the ends the index stays put: row 2 of 3 with step 1 gives 2, not 0. With no rows
    // there is no index to give.
    const Case cases[] = {
        {-1, 3, 1, 0}, {-1, 3, -1, 0}, {0, 3, -1, 0}, {1, 3, 1, 2},
        {2, 3, 1, 2},  {2, 3, -1, 1},  {-1, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(movedHighlight(c.current, c.count, c.step), c.moved)
            << c.current << " " << c.count << " " << c.step;
    }
}

TEST(SwitcherRulesTest, OnlyTheFirstAppStoreWebLinkOfADropIsTaken) {
    const QUrl page(QStringLiteral("https://apps.apple.com/us/app/x/id5"));
    EXPECT_EQ(droppedAppLink({QUrl(QStringLiteral("https://example.com/a")), page,
                              QUrl(QStringLiteral("https://apps.apple.com/us/app/y/id6"))}),
              page);
    // Each link fails for its own reason: the first has the store's host only in a file path, the
    // second has a host that merely ends in the same letters, and the third has the right host
    // under a scheme that is not a web one.
    for (const QString& refused : {QStringLiteral("file:///tmp/apps.apple.com"),
                                   QStringLiteral("https://notapple.com/app/id5"),
                                   QStringLiteral("vantora://apps.apple.com/id5")}) {
        EXPECT_EQ(droppedAppLink({QUrl(refused)}), std::nullopt) << refused.toStdString();
    }
    // QUrl lower-cases the scheme and host as it parses, so a link in capitals must pass as well.
    EXPECT_EQ(droppedAppLink({QUrl(QStringLiteral("HTTPS://APPS.APPLE.COM/us/app/x/id5"))})
                  .has_value(),
              true);
}

TEST(SwitcherRulesTest, TheExploreLabelPrefersARunningNamedExploration) {
    struct Case {
        bool running;
        std::optional<QString> runningName;
        std::optional<QString> current;
        bool hasExplorations;
        ExploreLabel label;
    };
    const QString kept = QStringLiteral("Sleep sounds");
    const QString busy = QStringLiteral("Habit trackers");
    // A running exploration without a name falls back to the current one, and a name left over
    // when nothing runs is ignored. The label's first flag is set just for the two prompts, the
    // second just for the running, named case.
    const Case cases[] = {
        {true, busy, kept, true, {busy, false, true}},
        {true, std::nullopt, kept, true, {kept, false, false}},
        {false, busy, kept, true, {kept, false, false}},
        {false, std::nullopt, std::nullopt, true,
         {QStringLiteral("Choose an exploration"), true, false}},
        {false, std::nullopt, std::nullopt, false, {QStringLiteral("Explore a niche"), true, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exploreLabel(c.running, c.runningName, c.current, c.hasExplorations), c.label)
            << c.label.name.toStdString();
    }
    EXPECT_EQ(exploreTooltip(std::nullopt, {}), QStringLiteral("Saved explorations"));
    EXPECT_EQ(exploreTooltip(kept, QStringLiteral("Germany")),
              QStringLiteral("Sleep sounds, Germany. Switch to another exploration."));
}

TEST(SwitcherRulesTest, ACopiedLinkFallsBackToTheProductPage) {
    // With no stored link the address is built from the id alone, without a country. A stored link
    // is copied unchanged, so its "gb" storefront is kept.
    EXPECT_EQ(copyLink(QString(), QStringLiteral("123")),
              QStringLiteral("https://apps.apple.com/app/id123"));
    EXPECT_EQ(copyLink(QStringLiteral("https://apps.apple.com/gb/app/x/id1"), QStringLiteral("1")),
              QStringLiteral("https://apps.apple.com/gb/app/x/id1"));
}

} // namespace
} // namespace vantora
