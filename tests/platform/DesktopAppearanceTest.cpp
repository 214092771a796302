/*
 * Checks how prefersDark chooses between dark and light from three optional texts. The first
 * source with a clear answer wins, and with no source at all the answer is light.
 */
#include <gtest/gtest.h>

#include "platform/DesktopAppearance.h"

namespace vantora {
namespace {

struct AppearanceCase {
    std::optional<QString> overrideValue;
    std::optional<QString> colorScheme;
    std::optional<QString> themeName;
    bool dark;
};

TEST(DesktopAppearanceTest, FollowsTheOverrideThenTheSchemeThenTheThemeName) {
    const std::optional<QString> none;
    // An unknown override such as "sepia" falls through to the scheme, and the scheme 'default'
    // falls through to the theme name, while 'prefer-light' settles the matter. Quotes, case and a
    // trailing newline do not hinder a match. "darkness" shows that a theme name merely containing
    // "dark" is not enough.
    const AppearanceCase cases[] = {
        {none, none, none, false},
        {QStringLiteral("dark"), QStringLiteral("'prefer-light'"), none, true},
        {QStringLiteral(" Light "), QStringLiteral("'prefer-dark'"), none, false},
        {QStringLiteral("sepia"), QStringLiteral("'prefer-dark'\n"), none, true},
        {none, QStringLiteral("'prefer-light'"), QStringLiteral("'Adwaita-dark'"), false},
        {none, QStringLiteral("'default'"), QStringLiteral("'Adwaita-dark'\n"), true},
        {none, none, QStringLiteral("\"Yaru-Dark\""), true},
        {none, none, QStringLiteral("'Adwaita'"), false},
        {none, none, QStringLiteral("'darkness'"), false},
    };
    for (const AppearanceCase& item : cases) {
        EXPECT_EQ(DesktopAppearance::prefersDark(item.overrideValue, item.colorScheme,
                                                 item.themeName),
                  item.dark)
            << item.overrideValue.value_or(QStringLiteral("-")).toStdString() << " / "
            << item.colorScheme.value_or(QStringLiteral("-")).toStdString() << " / "
            << item.themeName.value_or(QStringLiteral("-")).toStdString();
    }
}

} // namespace
} // namespace vantora
