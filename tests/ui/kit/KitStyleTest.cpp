#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "support/ui/WidgetShots.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {
namespace {

// A vertical bar at the right of a page 40 by 200, over three pages of which it shows one.
QScrollBar* kitStyleBar(QWidget& page) {
    page.resize(40, 200);
    auto* bar = new QScrollBar(Qt::Vertical, &page);
    bar->setRange(0, 300);
    bar->setPageStep(100);
    bar->setGeometry(20, 0, bar->sizeHint().width(), 200);
    return bar;
}

TEST(KitStyleTest, ScrollBarsAreAThinThumbOverThePageInBothSchemes) {
    ASSERT_NE(qobject_cast<KitStyle*>(QApplication::style()), nullptr);
    QWidget page;
    QScrollBar* bar = kitStyleBar(page);
    EXPECT_EQ(bar->width(), KitStyle::scrollBarExtent);

    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 300;
    option.pageStep = 100;
    option.sliderPosition = 0;
    QStyle* style = bar->style();
    // No arrow buttons: the thumb runs along the whole bar and is a quarter of it here.
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine,
                                      bar)
                    .isEmpty());
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine,
                                      bar)
                    .isEmpty());
    const QRect thumb =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(thumb, QRect(0, 0, KitStyle::scrollBarExtent, 50));

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const QImage image = test::renderWidget(page, dark, 1);
        const QColor window = (dark ? test::darkPalette() : test::lightPalette()).color(QPalette::Window);
        // The groove is the page itself; the thumb stands out from it.
        EXPECT_EQ(QColor(image.pixel(25, 150)).rgb(), window.rgb());
        EXPECT_EQ(QColor(image.pixel(20, 190)).rgb(), window.rgb());
        EXPECT_NE(QColor(image.pixel(25, 25)).rgb(), window.rgb());
    }
}

// A thumb is drawn from a picture kept by its size and colour: drawn again in the other
// scheme and back, each time it is the faint secondary text colour over the page.
TEST(KitStyleTest, AScrollBarsKeptThumbFollowsTheScheme) {
    QWidget page;
    kitStyleBar(page);
    for (const bool dark : {false, true, false, true}) {
        SCOPED_TRACE(dark);
        const QImage image = test::renderWidget(page, dark, 1);
        const QPalette palette = dark ? test::darkPalette() : test::lightPalette();
        const QColor window = palette.color(QPalette::Window);
        const QColor thumb = Palette::textSecondary().resolve(palette);
        const QColor shown = image.pixelColor(25, 25);
        const auto blend = [](int under, int over) { return under + (over - under) * 0.45; };
        EXPECT_NEAR(shown.red(), blend(window.red(), thumb.red()), 2);
        EXPECT_NEAR(shown.green(), blend(window.green(), thumb.green()), 2);
        EXPECT_NEAR(shown.blue(), blend(window.blue(), thumb.blue()), 2);
    }
}

TEST(KitStyleTest, CheckBoxesAreFilledWithTheAccentWhenOn) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* on = new QCheckBox(QStringLiteral("Fetch top results and judge store fit"), &page);
    on->setChecked(true);
    auto* off = new QCheckBox(QStringLiteral("Allow publishing through MCP"), &page);
    column->addWidget(on);
    column->addWidget(off);
    page.resize(page.sizeHint());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const QImage image = test::renderWidget(page, dark, 1);
        const QPalette palette = dark ? test::darkPalette() : test::lightPalette();
        QStyleOptionButton option;
        option.initFrom(on);
        const QRect box =
            on->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, on);
        EXPECT_EQ(box.width(), KitStyle::checkBoxSide);
        const QPoint inside = on->mapTo(&page, box.topLeft() + QPoint(box.width() / 2, 3));
        EXPECT_EQ(QColor(image.pixel(inside)).rgb(), Palette::accent().resolve(palette).rgb());
        const QPoint empty = off->mapTo(&page, box.topLeft() + QPoint(box.width() / 2, 3));
        EXPECT_EQ(QColor(image.pixel(empty)).rgb(), Palette::surface().resolve(palette).rgb());
    }
}

// A section title of a menu (the history menu's "Analysis") keeps clear of the menu's edge and
// of the item below it, in both schemes.
TEST(KitStyleTest, AMenuSectionTitleHasRoomAboveAndBelowIt) {
    QMenu menu;
    QAction* section = menu.addSection(QStringLiteral("Analysis"));
    QAction* below = menu.addAction(QStringLiteral("16 Dec 2026, 12:03"));
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    const QRect title = menu.actionGeometry(section);
    const int textHeight = QFontMetrics(menu.font()).height();
    EXPECT_GE(title.height(), textHeight + 2 * KitStyle::menuSectionRoom);
    const int textWidth = QFontMetrics(menu.font()).horizontalAdvance(section->text());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const QImage image = test::renderWidget(menu, dark, 1);
        // The title's letters: the ink inside its row, left of where its rule begins, on lines
        // the menu's frame does not cross (its edge runs the whole width).
        const QRgb ground = image.pixel(title.left() + 2, title.center().y());
        const int top = title.top();
        int first = -1;
        int last = -1;
        for (int y = top; y <= title.bottom(); ++y) {
            if (image.pixel(title.left() + 2, y) != ground) {
                continue;
            }
            for (int x = title.left() + 4; x < title.left() + textWidth; ++x) {
                if (image.pixel(x, y) != ground) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0);
        EXPECT_GE(first - top, KitStyle::menuSectionRoom) << first;
        EXPECT_LT(last, menu.actionGeometry(below).top() - 2);
    }
}

// The clear button of a search field is the kit's drawing in the scheme's colour even where the
// desktop's icon theme has one of its own: looking there would read the theme's index files
// while the first window is built.
TEST(KitStyleTest, TheClearButtonIsTheKitsDrawingWhateverTheIconThemeHolds) {
    QTemporaryDir themes;
    ASSERT_TRUE(themes.isValid());
    const QString folder = themes.filePath(QStringLiteral("Plain/16x16/actions"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.filePath(QStringLiteral("Plain/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Plain\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/edit-clear.png")));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("Plain"));
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("edit-clear")));

    KitStyle style;
    const QColor ink = Palette::textTertiary().resolve(QApplication::palette());
    const QIcon clear = style.standardIcon(QStyle::SP_LineEditClearButton, nullptr, nullptr);
    EXPECT_TRUE(clear.name().isEmpty()) << clear.name().toStdString();
    EXPECT_EQ(clear.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
              SymbolProvider::pixmap(QStringLiteral("xmark.circle.fill"), 16, ink, 1.0)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32));
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

} // namespace
} // namespace vantora
