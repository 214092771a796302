#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QList>

#include "platform/MotionPreference.h"
#include "ui/account/PageDots.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "support/ui/WidgetShots.h"

namespace vantora {
namespace {

// The dots as drawn: the left edge and width of each run of pixels along the middle row that
// differ from the ground.
struct DotRun {
    int left;
    int width;
};

QList<DotRun> pageDotRuns(const QImage& picture) {
    QList<DotRun> runs;
    const int y = picture.height() / 2;
    const QRgb ground = picture.pixel(0, y);
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) == ground) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().left + runs.last().width == x) {
            ++runs.last().width;
        } else {
            runs.append({x, 1});
        }
    }
    return runs;
}

QColor pageDotOver(const QColor& fill, const QColor& ground) {
    const double a = fill.alphaF();
    return QColor::fromRgbF(float(fill.redF() * a + ground.redF() * (1 - a)),
                            float(fill.greenF() * a + ground.greenF() * (1 - a)),
                            float(fill.blueF() * a + ground.blueF() * (1 - a)));
}

void expectPageDotColour(const QImage& picture, const DotRun& run, const QColor& want) {
    const QColor seen = picture.pixelColor(run.left + run.width / 2, picture.height() / 2);
    EXPECT_NEAR(seen.red(), want.red(), 2) << seen.name().toStdString();
    EXPECT_NEAR(seen.green(), want.green(), 2) << seen.name().toStdString();
    EXPECT_NEAR(seen.blue(), want.blue(), 2) << seen.name().toStdString();
}

// The wide dot moves to the new step with the standard spring: part way through, the old dot
// is narrowing and the new one widening; at the end the new one alone is wide. Finished dots
// are the faded accent and later ones the kit's grey fill, in both schemes.
TEST(PageDotsTest, TheWideDotSpringsToTheCurrentStep) {
    EXPECT_DOUBLE_EQ(Motion::standard().response, 0.35);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        MotionPreference motion(false);
        PageDots dots(6);
        dots.setMotionPreference(&motion);
        dots.resize(120, 10);
        dots.show();
        QApplication::processEvents();
        dots.setCurrent(2);
        ASSERT_EQ(dots.move().state(), QAbstractAnimation::Running);
        EXPECT_EQ(dots.move().duration(), Motion::standard().durationMs());
        dots.move().pause();
        dots.move().setCurrentTime(dots.move().duration() / 5);
        const QList<DotRun> midway = pageDotRuns(test::renderWidget(dots, dark, 1));
        ASSERT_EQ(midway.size(), 6);
        EXPECT_GT(midway[0].width, 7);
        EXPECT_LT(midway[0].width, 17);
        EXPECT_GT(midway[2].width, 7);
        EXPECT_LT(midway[2].width, 17);
        dots.move().setCurrentTime(dots.move().duration());
        ASSERT_NE(dots.move().state(), QAbstractAnimation::Running);
        const QImage settled = test::renderWidget(dots, dark, 1);
        const QList<DotRun> runs = pageDotRuns(settled);
        ASSERT_EQ(runs.size(), 6);
        for (int index = 0; index < 6; ++index) {
            EXPECT_NEAR(runs[index].width, index == 2 ? 18 : 6, 1) << index;
        }
        const QColor ground = settled.pixelColor(0, settled.height() / 2);
        expectPageDotColour(settled, runs[0],
                            pageDotOver(Palette::accentMuted().resolve(dark), ground));
        expectPageDotColour(settled, runs[2], Palette::accent().resolve(dark));
        expectPageDotColour(settled, runs[4],
                            pageDotOver(Palette::controlFillActive().resolve(dark), ground));
    }
    PageDots dots(6);
    dots.resize(120, 10);
    dots.setCurrent(3);
    test::saveShots(dots, QStringLiteral("page-dots-step-4"));
}

// Under reduced motion the wide dot is at the new step at once.
TEST(PageDotsTest, ReducedMotionMovesTheDotsAtOnce) {
    MotionPreference motion(true);
    PageDots dots(6);
    dots.setMotionPreference(&motion);
    dots.resize(120, 10);
    dots.show();
    QApplication::processEvents();
    dots.setCurrent(4);
    EXPECT_NE(dots.move().state(), QAbstractAnimation::Running);
    const QList<DotRun> runs = pageDotRuns(test::renderWidget(dots, false, 1));
    ASSERT_EQ(runs.size(), 6);
    for (int index = 0; index < 6; ++index) {
        EXPECT_NEAR(runs[index].width, index == 4 ? 18 : 6, 1) << index;
    }
    EXPECT_EQ(dots.accessibleName(), "Step 5 of 6");
}

} // namespace
} // namespace vantora
