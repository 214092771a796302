/*
 * Builds status glyphs and storefront labels without showing them, and checks their size hints and
 * the text they give to tooltips and screen readers.
 */
#include <gtest/gtest.h>

#include "support/ui/Child.h"
#include "support/ui/ShownText.h"
#include "ui/shell/AppStatusGlyph.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/shell/StorefrontButtonLabel.h"

namespace vantora {
namespace {

TEST(StatusGlyphsTest, EachStatusShowsItsSignAndTellsItsMessageAsText) {
    // Both busy states use the same spinner and differ in its size, 16 pixels here and 12 for a
    // refresh.
    const AppStatusGlyph analysing(AppStatus{AppStatus::Kind::Analyzing, {}});
    ASSERT_TRUE(analysing.findChild<MiniSpinner*>());
    EXPECT_EQ(test::child<MiniSpinner>(analysing)->sizeHint(), QSize(16, 16));
    const AppStatusGlyph refreshing(AppStatus{AppStatus::Kind::Refreshing, {}});
    EXPECT_EQ(test::child<MiniSpinner>(refreshing)->sizeHint(), QSize(12, 12));
    // Qt renders a tooltip that looks like markup as rich text, so this message would lose its
    // tags unless escaped. The spoken name carries the message as it is.
    const AppStatusGlyph failed(AppStatus{AppStatus::Kind::RefreshFailed, QStringLiteral("<b>401</b>")});
    EXPECT_FALSE(failed.findChild<MiniSpinner*>());
    EXPECT_EQ(test::shownToolTip(failed.toolTip()), QStringLiteral("<b>401</b>"));
    EXPECT_EQ(failed.accessibleName(), QStringLiteral("Refresh failed: <b>401</b>"));
    // An ampersand and quotes must also read as written, not as entities.
    const AppStatusGlyph quoted(
        AppStatus{AppStatus::Kind::RefreshFailed, QStringLiteral("Denied & \"locked\"")});
    EXPECT_EQ(test::shownToolTip(quoted.toolTip()), QStringLiteral("Denied & \"locked\""));
}

// Compact drops the written name to save width, while the spoken one stays the same.
TEST(StatusGlyphsTest, TheStorefrontLabelIsSpokenAsOneWithOrWithoutItsName) {
    const StorefrontButtonLabel full(QStringLiteral("de"), QStringLiteral("Germany"), false);
    const StorefrontButtonLabel compact(QStringLiteral("de"), QStringLiteral("Germany"), true);
    EXPECT_EQ(full.accessibleName(), QStringLiteral("Storefront: Germany"));
    EXPECT_EQ(compact.accessibleName(), QStringLiteral("Storefront: Germany"));
    EXPECT_LT(compact.sizeHint().width(), full.sizeHint().width());
    // A code that is not two letters has no flag, but the name and chevron stay.
    const StorefrontButtonLabel odd(QStringLiteral("xyz"), QStringLiteral("Nowhere"), true);
    // The width that remains in compact form without a flag.
    EXPECT_EQ(odd.sizeHint().width(), 10);
}

} // namespace
} // namespace vantora
