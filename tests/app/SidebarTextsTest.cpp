/*
 * Checks the sidebar's small display rules: when hints and hover fills show, the sizes of tiles
 * and symbols, and the texts for tooltips and accessibility. Each rule is asked directly with
 * plain values, so no widget or window is needed.
 */
#include <gtest/gtest.h>

#include <QList>

#include "app/AppStatus.h"
#include "app/SidebarTexts.h"

using namespace vantora;

TEST(SidebarTextsTest, TheShortcutHintShowsOnlyWhenNothingElseClaimsTheSpot) {
    struct Case {
        QString shortcut;
        bool allowed;
        bool selected;
        bool busy;
        bool shows;
    };
    // The first case has everything in favour; each of the others changes one condition, and that
    // alone must hide the hint.
    const QList<Case> cases = {
        {"Ctrl+1", true, false, false, true},  {"", true, false, false, false},
        {"Ctrl+1", false, false, false, false}, {"Ctrl+1", true, true, false, false},
        {"Ctrl+1", true, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SidebarTexts::showsShortcutHint(c.shortcut, c.allowed, c.selected, c.busy),
                  c.shows);
    }
    EXPECT_EQ(SidebarTexts::rowAccessibilityHint(""), QString());
    EXPECT_EQ(SidebarTexts::rowAccessibilityHint("Ctrl+2"), QStringLiteral("Shortcut Ctrl+2"));
    EXPECT_FALSE(SidebarTexts::showsHoverFill(true, false, true));
    EXPECT_FALSE(SidebarTexts::showsHoverFill(true, true, false));
    EXPECT_TRUE(SidebarTexts::showsHoverFill(true, false, false));
    EXPECT_DOUBLE_EQ(SidebarTexts::rowOpacity(true), 0.4);
}

TEST(SidebarTextsTest, TileAndStorefrontMeasures) {
    // For a tile of 32 the radius is 0.224 of the side, 7.168, and the symbol below is 0.44 of it,
    // 14.08.
    EXPECT_DOUBLE_EQ(SidebarTexts::tileCornerRadius(32), 7.168);
    EXPECT_DOUBLE_EQ(SidebarTexts::exploreTileSymbolSize(32), 14.08);
    EXPECT_EQ(SidebarTexts::storefrontAccessibleName("France"), QStringLiteral("Storefront: France"));
}

TEST(SidebarTextsTest, StatusGlyphsSayWhatIsGoingOn) {
    const AppStatus failed{AppStatus::Kind::RefreshFailed, {}};
    EXPECT_EQ(failed.tooltip(), QString());
    // With no message the tooltip is empty, but the accessible name keeps its prefix, trailing
    // space included.
    EXPECT_EQ(failed.accessibleName(), QStringLiteral("Refresh failed: "));
    EXPECT_FALSE(failed.isSpinner());
    const AppStatus analysing{AppStatus::Kind::Analyzing, {}};
    EXPECT_EQ(analysing.tooltip(), QStringLiteral("Finding keywords…"));
    EXPECT_TRUE(analysing.accessibleName().isEmpty());
    EXPECT_TRUE(analysing.isSmallSpinner());
    // The message takes part in equality, not just the kind. The extra parentheses keep the macro
    // from splitting the braces at their comma.
    EXPECT_NE(failed, (AppStatus{AppStatus::Kind::RefreshFailed, "x"}));
}
