/*
 * Pins the app page's rules as plain function calls, with no widget or service built: toolbar
 * density by width, direction between sections, suggested storefronts, and the texts and file
 * names made from dates. Width limits are probed on both sides, so a moved threshold shows up as a
 * failed row. The tests share no state except the process-wide default locale, which one of them
 * changes and puts back.
 */
#include <cmath>
#include <limits>

#include <QTimeZone>

#include <gtest/gtest.h>

#include "ui/apppage/AppPageRules.h"
#include "ui/apppage/InfoSheetTexts.h"

namespace vantora {
namespace {

TEST(AppPageRulesTest, DensityFollowsTheRoomLeftBesideTheInspector) {
    struct Case {
        double width;
        bool inspector;
        ToolbarDensity expected;
    };
    // The rows put the inspector's share at 370: 1170 − 370 = 800 is still regular, 1169 − 370 =
    // 799 is condensed, 1155 − 370 = 785 is the last condensed width, and 930 − 370 = 560 is
    // compact. Comparisons with NaN are false, so a NaN width needs a defined outcome, and that is
    // compact.
    const QList<Case> cases{
        {800, false, ToolbarDensity::regular},
        {799.5, false, ToolbarDensity::condensed},
        {785, false, ToolbarDensity::condensed},
        {784.9, false, ToolbarDensity::compact},
        {1170, true, ToolbarDensity::regular},
        {1169, true, ToolbarDensity::condensed},
        {1155, true, ToolbarDensity::condensed},
        {1154, true, ToolbarDensity::compact},
        {930, true, ToolbarDensity::compact},
        // Too narrow for the inspector: it is not shown, so it takes no room.
        {929, true, ToolbarDensity::regular},
        {std::numeric_limits<double>::quiet_NaN(), false, ToolbarDensity::compact},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppPageRules::fittingDensity(c.width, c.inspector), c.expected)
            << c.width << " " << c.inspector;
    }
    // The limit itself still fits. Just below it the inspector drops out, which is why the table
    // goes from compact at 930 to regular at 929.
    EXPECT_TRUE(AppPageRules::inspectorFits(930));
    EXPECT_FALSE(AppPageRules::inspectorFits(929.9));
}

TEST(AppPageRulesTest, SectionChangesMoveForwardInTheSidebarOrder) {
    EXPECT_FALSE(AppPageRules::movesForward(RunTab::Competitors, RunTab::Revenue));
    EXPECT_TRUE(AppPageRules::movesForward(RunTab::Plan, RunTab::Revenue));
    EXPECT_TRUE(AppPageRules::movesForward(RunTab::Revenue, RunTab::Plan));
    EXPECT_TRUE(AppPageRules::movesForward(RunTab::Keywords, RunTab::Performance));
    EXPECT_FALSE(AppPageRules::movesForward(RunTab::Performance, RunTab::Keywords));
}

// Fills in nothing but the downloads from search, so the ranking in the test can come from no
// other number. Rows keep the order given.
PerformanceReport appPageReport(const QList<std::pair<QString, qint64>>& rows) {
    PerformanceReport report;
    for (const auto& [territory, downloads] : rows) {
        StorefrontPerformance row;
        row.territory = territory;
        row.search.firstDownloads = downloads;
        report.storefronts.append(row);
    }
    return report;
}

TEST(AppPageRulesTest, SuggestsTheEightBusiestSearchStorefrontsThenThePlannedOnes) {
    QList<std::pair<QString, qint64>> rows;
    const QStringList codes{QStringLiteral("us"), QStringLiteral("gb"), QStringLiteral("de"),
                            QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("es"),
                            QStringLiteral("jp"), QStringLiteral("ca"), QStringLiteral("au"),
                            QStringLiteral("br")};
    // The counts fall from 100 for us to 91 for br, so no two territories tie and the expected
    // order is unambiguous.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        rows.append({codes[i], 100 - i});
    }
    rows.append({QStringLiteral("nl"), 0});
    // A territory that is no storefront code is never offered.
    rows.insert(0, {QStringLiteral("../x"), 500});
    // The eight places go to us (100) down to ca (93), and the refused "../x" uses none of them
    // despite its 500. That cuts off au (92) and br (91); br returns because it is planned, au
    // does not. The planned GB is already listed, so it gains " · plan" instead of a second row.
    // nl has no search downloads and comes in by the plan alone, after br although the plan names
    // it first.
    const QList<SuggestedStorefront> suggested = AppPageRules::suggestedStorefronts(
        {QStringLiteral("GB"), QStringLiteral("nl"), QStringLiteral("br")}, appPageReport(rows));
    ASSERT_EQ(suggested.size(), 10);
    EXPECT_EQ(suggested[0], (SuggestedStorefront{QStringLiteral("us"),
                                                 QStringLiteral("100 from search")}));
    EXPECT_EQ(suggested[1], (SuggestedStorefront{QStringLiteral("gb"),
                                                 QStringLiteral("99 from search · plan")}));
    EXPECT_EQ(suggested[7].code, QStringLiteral("ca"));
    EXPECT_EQ(suggested[8], (SuggestedStorefront{QStringLiteral("br"), QStringLiteral("plan")}));
    EXPECT_EQ(suggested[9], (SuggestedStorefront{QStringLiteral("nl"), QStringLiteral("plan")}));

    EXPECT_TRUE(AppPageRules::suggestedStorefronts({}, std::nullopt).isEmpty());
}

// The dates of the analyses are written in the order the user's locale writes them.
TEST(AppPageRulesTest, AnAnalysisIsNamedByItsDateInTheLocalesOrder) {
    // A default-constructed QLocale copies the current default, which is what the last line puts
    // back. The checks in between are EXPECTs, so a failed one cannot leave the test early with
    // the changed locale still set for later tests.
    const QLocale kept;
    const QDateTime created(QDate(2026, 3, 5), QTime(12, 0));
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* date;
    } cases[] = {{QLocale::English, QLocale::UnitedStates, "Mar 5, 2026, "},
                 {QLocale::English, QLocale::UnitedKingdom, "5 Mar 2026, "}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_TRUE(AppPageRules::runTimeText(created).startsWith(QString::fromUtf8(c.date)))
            << AppPageRules::runTimeText(created).toStdString();
    }
    QLocale::setDefault(kept);
}

TEST(AppPageRulesTest, TerritoriesAndFileNamesTakeOnlySafeText) {
    EXPECT_EQ(AppPageRules::territoryCode(QStringLiteral("DE")), QStringLiteral("de"));
    // A digit, a letter outside ASCII and a third letter are each refused with no value, while
    // upper case is merely folded.
    EXPECT_FALSE(AppPageRules::territoryCode(QStringLiteral("d1")));
    EXPECT_FALSE(AppPageRules::territoryCode(QStringLiteral("dé")));
    EXPECT_FALSE(AppPageRules::territoryCode(QStringLiteral("deu")));

    // Late in the evening west of UTC is already the next day in the name.
    const QDateTime evening(QDate(2026, 3, 4), QTime(22, 30), QTimeZone("America/Los_Angeles"));
    // 22:30 on March 4 in Los Angeles is eight hours behind UTC, so the moment is 06:30 on March 5
    // there, and the name takes that day.
    EXPECT_EQ(AppPageRules::exportFileName(QStringLiteral("us"), evening),
              QStringLiteral("vantora-us-2026-03-05"));
    // A storefront that is no valid code is dropped together with its hyphen, so no path
    // characters reach the file name.
    EXPECT_EQ(AppPageRules::exportFileName(QStringLiteral("../us"), evening),
              QStringLiteral("vantora-2026-03-05"));
}

TEST(InfoSheetTextsTest, StatusJoinsLocaleReadTimeAndConnection) {
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    const QDateTime read = now.addSecs(-7200);
    // The current time is passed in, which keeps the phrases fixed: 7200 seconds back reads as "2
    // hours ago". Parts that are absent leave no separator behind, and "Not read yet" gives way
    // when the disconnected account is all there is to tell.
    EXPECT_EQ(InfoSheetTexts::listingStatus(std::nullopt, std::nullopt, true, now),
              QStringLiteral("Not read yet"));
    EXPECT_EQ(InfoSheetTexts::listingStatus(std::nullopt, std::nullopt, false, now),
              QStringLiteral("account disconnected"));
    EXPECT_EQ(InfoSheetTexts::listingStatus(QStringLiteral("en-US"), read, false, now),
              QStringLiteral("en-US · read 2 hours ago · account disconnected"));
    EXPECT_EQ(InfoSheetTexts::relativePhrase(now.addDays(-1), now), QStringLiteral("yesterday"));
}

} // namespace
} // namespace vantora
