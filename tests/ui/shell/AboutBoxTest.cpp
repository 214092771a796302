/*
 * Checks the application icon by sampling pixels of its 256-pixel rendering, and a directly built
 * AboutBox by the texts, picture and title it holds, without showing a window.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "ui/kit/KitLabel.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/ApplicationIcon.h"

namespace vantora {
namespace {

// The icon is the mark drawn white on the accent tile, at every size a window manager asks for.
TEST(AboutBoxTest, TheProgramsIconIsItsMarkOnTheAccentTile) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull()) << "the drawing is not in the program";
    for (const int side : {16, 48, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
    }
    const QImage image = icon.pixmap(256, 256).toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corners";
    const QColor tile = image.pixelColor(16, 128);
    EXPECT_GT(tile.blue(), 200);
    EXPECT_LT(tile.red(), 80);
    // Half of 256 is 128, so this point lies on the vertical centre line; red above 230 tells the
    // white mark from the tile, whose red must stay below 80.
    const QColor apex = image.pixelColor(128, 70);
    EXPECT_GT(apex.red(), 230) << "the white mark's stem";
}

TEST(AboutBoxTest, ShowsTheIconTheNameAndTheVersionWithItsBuild) {
    AboutBox box;
    EXPECT_EQ(AboutBox::versionLine(),
              QStringLiteral("Version " VANTORA_EXPECTED_VERSION " (" VANTORA_EXPECTED_BUILD ")"));
    QStringList texts;
    for (const KitLabel* label : box.findChildren<KitLabel*>()) {
        texts.append(label->text());
    }
    // Comparing whole lists also fixes count and order: a third KitLabel, or the version ahead of
    // the name, fails here.
    EXPECT_EQ(texts, (QStringList{"Vantora", AboutBox::versionLine()}));
    const QLabel* icon = box.findChild<QLabel*>(QStringLiteral("aboutIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Vantora"));
}

} // namespace
} // namespace vantora
