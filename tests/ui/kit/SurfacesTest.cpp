#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include "support/ui/PictureDifference.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Motion.h"
#include "ui/kit/MotionEffects.h"
#include "ui/kit/OptionCardFrame.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TickPop.h"

namespace vantora {
namespace {

TEST(SurfacesTest, CardShadowsDeepenWhenRaisedAndVanishInDark) {
    struct Case {
        bool dark, raised;
        double contact, soft, blur, offset;
    };
    for (const Case& c : {Case{false, false, 0.04, 0.05, 10, 6}, Case{false, true, 0.04, 0.05, 12, 8},
                          Case{true, false, 0, 0, 10, 6}, Case{true, true, 0, 0, 12, 8}}) {
        const auto layers = cardShadow(c.dark, c.raised);
        EXPECT_DOUBLE_EQ(layers[0].opacity, c.contact);
        EXPECT_DOUBLE_EQ(layers[0].blur, 1);
        EXPECT_EQ(layers[0].offset, QPointF(0, 1));
        EXPECT_DOUBLE_EQ(layers[1].opacity, c.soft);
        EXPECT_DOUBLE_EQ(layers[1].blur, c.blur);
        EXPECT_EQ(layers[1].offset, QPointF(0, c.offset));
    }
    EXPECT_EQ(cardLiftOffset(false, true), 0);
    EXPECT_EQ(cardLiftOffset(true, false), 0);
    EXPECT_EQ(cardLiftOffset(true, true), -1);
}

TEST(SurfacesTest, GlassAndHairlinesFollowAppearanceAndScale) {
    EXPECT_DOUBLE_EQ(glassLook(false, true).rimTopOpacity, 0.7);
    EXPECT_DOUBLE_EQ(glassLook(true, true).rimTopOpacity, 0.18);
    EXPECT_DOUBLE_EQ(glassLook(false, true).edgeOpacity, 0.08);
    EXPECT_DOUBLE_EQ(glassLook(true, true).edgeOpacity, 0.35);
    EXPECT_DOUBLE_EQ(glassLook(false, true).shadow.opacity, 0.12);
    EXPECT_DOUBLE_EQ(glassLook(true, true).shadow.opacity, 0.35);
    EXPECT_DOUBLE_EQ(glassLook(true, false).shadow.opacity, 0);

    struct Case {
        double dpr, thickness;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 0.5}, Case{3, 1.0 / 3}, Case{0.5, 1}, Case{NAN, 1}}) {
        EXPECT_DOUBLE_EQ(hairlineThickness(c.dpr), c.thickness) << c.dpr;
    }
    EXPECT_EQ(strokeInside(QRectF(0, 0, 100, 40), 1.5), QRectF(0.75, 0.75, 98.5, 38.5));

    // Assistive technology passes over a hairline of either axis.
    for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        Hairline line(axis);
        line.show();
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&line);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::NoRole);
        EXPECT_TRUE(spoken->state().invisible);
    }
}

TEST(SurfacesTest, ShadowsAreBlurredAndStayUnderTheShape) {
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintShadow(painter, QRectF(30, 30, 60, 40), 14, ShadowLayer{1.0, 10, QPointF(0, 6)});
    }
    // Darkest under the shape, fading out beyond it, never a hard edge.
    const int centre = qGray(image.pixel(60, 56));
    const int edge = qGray(image.pixel(60, 76 + 3));
    const int outside = qGray(image.pixel(60, 119));
    EXPECT_LT(centre, edge);
    EXPECT_LT(edge, outside);
    EXPECT_EQ(outside, 255);
}

// The shadow a whole shape's blurred image gives, drawn onto white.
QImage surfacesWholeShadow(QSize canvas, const QRectF& shape, double radius, const ShadowLayer& layer) {
    const double margin = layer.blur * 2;
    QImage blurred((shape.size() + QSizeF(2 * margin, 2 * margin)).toSize(), QImage::Format_ARGB32);
    blurred.fill(Qt::transparent);
    {
        QPainter painter(&blurred);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), shape.size()), radius, radius);
    }
    boxBlurAlpha(blurred, int(std::lround(layer.blur / 2)));
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setOpacity(layer.opacity);
    painter.drawPixmap(shape.topLeft() + layer.offset - QPointF(margin, margin),
                       QPixmap::fromImage(blurred));
    return image;
}

QImage surfacesPaintedShadow(QSize canvas, const QRectF& shape, double radius,
                             const ShadowLayer& layer) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintShadow(painter, shape, radius, layer);
    return image;
}

// A card's shadow is drawn from the image of a small shape, its straight middle stretched: it
// looks as the whole shape's blurred image would, and that image is as large for a card
// 200,000 pixels tall as for one of a screen's height.
TEST(SurfacesTest, ALargeShadowIsPaintedFromASmallImageAndLooksTheSame) {
    const ShadowLayer layers[] = {cardShadow(false, false)[0], cardShadow(false, true)[1],
                                  glassLook(false, true).shadow, ShadowLayer{0.9, 10, QPointF(0, 6)}};
    const QSize canvas(460, 380);
    const QRectF shape(40, 30, 380, 300);
    for (const ShadowLayer& layer : layers) {
        SCOPED_TRACE(layer.blur);
        const QImage whole = surfacesWholeShadow(canvas, shape, 14, layer);
        const QImage painted = surfacesPaintedShadow(canvas, shape, 14, layer);
        // A stretched piece is blended by another routine, whose rounding of a faint shadow's
        // opacity may differ by a level of grey.
        int furthest = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                furthest = std::max(furthest, std::abs(qGray(whole.pixel(x, y)) - qGray(painted.pixel(x, y))));
            }
        }
        EXPECT_LE(furthest, 1);

        // Down the side of a very tall card, the shadow is the one beside a short card's side.
        const QImage tall = surfacesPaintedShadow(canvas, QRectF(40, -100'000, 380, 200'000), 14, layer);
        for (int x = 0; x < canvas.width(); ++x) {
            EXPECT_EQ(qGray(tall.pixel(x, 190)), qGray(painted.pixel(x, 180))) << x;
        }
        const QSize screenful = shadowImageSize(QSizeF(900, 700), 14, layer, 2);
        for (const double height : {20'000.0, 200'000.0}) {
            EXPECT_EQ(shadowImageSize(QSizeF(900, height), 14, layer, 2), screenful) << height;
            EXPECT_EQ(shadowImageSize(QSizeF(height, 700), 14, layer, 2), screenful) << height;
        }
        EXPECT_LE(screenful.width(), 2 * (2 * (14 + 2 * layer.blur + 2) + 1 + 4 * layer.blur) + 2);
    }
}

// A card painted layer by layer, each part straight onto the canvas.
QImage surfacesCardByParts(QSize canvas, double dpr, const QRectF& shape, bool dark, bool raised) {
    QImage image(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const ShadowLayer& layer : cardShadow(dark, raised)) {
        paintShadow(painter, shape, 14, layer);
    }
    fillRounded(painter, shape, 14, Palette::surface().resolve(dark));
    strokeRoundedInside(painter, shape, 14, Palette::stroke().resolve(dark), 0.5);
    return image;
}

QImage surfacesCard(QSize canvas, double dpr, const QRectF& shape, bool dark, bool raised) {
    QImage image(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintCard(painter, shape, 14, dark, raised);
    return image;
}

// A card's surface is painted once for its place between pixels, screen and scheme, and for its
// size up to what its corners and shadows need; a larger card is drawn from that image with its
// middle stretched. Each change of any of them paints it anew, every card looks as one painted
// part by part would, and the image does not grow with the card.
TEST(SurfacesTest, ACardDrawnFromItsSurfaceLooksAsOnePaintedPartByPartAtEverySize) {
    struct Case {
        QRectF shape;
        double dpr;
        bool dark, raised;
    };
    const Case cases[] = {
        {QRectF(40, 30, 200, 120), 1, false, false}, {QRectF(40, 30, 200, 120), 1, false, false},
        {QRectF(40, 30, 200, 120), 1, true, false},  {QRectF(40, 30, 200, 120), 1, false, true},
        {QRectF(40, 30, 260, 120), 1, false, false}, {QRectF(40, 30, 200, 160), 1, false, false},
        {QRectF(70, 50, 200, 120), 1, false, false}, {QRectF(40.5, 30.25, 200, 120), 1, false, false},
        {QRectF(40, 30, 200, 120), 2, false, false}, {QRectF(40, 30, 200, 120), 2, true, true},
        // Wider and taller than the surface image holds: drawn in nine pieces.
        {QRectF(40, 30, 700, 420), 1, false, false}, {QRectF(40, 30, 700, 420), 1, false, true},
        {QRectF(40.5, 30.25, 612.5, 333.75), 1, false, true},
        {QRectF(40, 30, 1089, 75), 1, false, false}, {QRectF(40, 30, 700, 420), 2, false, true},
        {QRectF(40.5, 30.5, 613.5, 300.5), 2, true, false},
    };
    // A copy is blended twice, onto its own clear image and then onto the canvas, so the
    // partly covered pixels along an edge may round two levels apart; a wrong copy is far off.
    constexpr int rounding = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.x() << "," << c.shape.y() << " " << c.shape.width()
                                        << "x" << c.shape.height() << " @" << c.dpr << " dark "
                                        << c.dark << " raised " << c.raised);
        const QSize canvas(int(c.shape.right()) + 60, int(c.shape.bottom()) + 60);
        EXPECT_LE(test::largestChannelDifference(surfacesCard(canvas, c.dpr, c.shape, c.dark, c.raised),
                                   surfacesCardByParts(canvas, c.dpr, c.shape, c.dark, c.raised)),
                  rounding);
    }
    const QSize screenful = cardSurfaceSize(QSizeF(900, 700), 14, false, true, 2);
    for (const double side : {20'000.0, 200'000.0}) {
        EXPECT_EQ(cardSurfaceSize(QSizeF(900, side), 14, false, true, 2), screenful) << side;
        EXPECT_EQ(cardSurfaceSize(QSizeF(side, 700), 14, false, true, 2), screenful) << side;
    }
    EXPECT_LE(screenful.width(), 2 * 200 + 2);
    const QSize canvas(320, 240);
    // Moved by the painter rather than by its shape, a card is the same copy in its new place.
    QImage moved(canvas, QImage::Format_ARGB32_Premultiplied);
    moved.fill(Qt::white);
    {
        QPainter painter(&moved);
        painter.translate(30, 20);
        paintCard(painter, QRectF(40, 30, 200, 120), 14, false, false);
    }
    EXPECT_LE(test::largestChannelDifference(moved, surfacesCardByParts(canvas, 1, QRectF(70, 50, 200, 120), false,
                                                          false)),
              rounding);
}

TEST(SurfacesTest, TheBlurSpreadsAlphaEvenlyAndLeavesTheColoursAlone) {
    // Wider than tall, so that rows and columns cannot be taken for each other.
    QImage image(41, 23, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 0));
    image.setPixel(20, 11, qRgba(10, 20, 30, 255));
    boxBlurAlpha(image, 2);
    // Three boxes of 5 reach at most 6 pixels each way, alike on either side of the dot.
    int total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool near = std::abs(x - 20) <= 6 && std::abs(y - 11) <= 6;
            EXPECT_TRUE(near || qAlpha(pixel) == 0) << x << "," << y;
            EXPECT_EQ(qAlpha(pixel), qAlpha(image.pixel(40 - x, y))) << x << "," << y;
            EXPECT_EQ(qAlpha(pixel), qAlpha(image.pixel(x, 22 - y))) << x << "," << y;
            EXPECT_EQ(pixel & 0xffffff, 0x0a141eu) << x << "," << y;
            total += qAlpha(pixel);
        }
    }
    EXPECT_GT(qAlpha(image.pixel(20, 11)), qAlpha(image.pixel(21, 11)));
    EXPECT_GT(qAlpha(image.pixel(20, 11)), qAlpha(image.pixel(20, 12)));
    EXPECT_GT(qAlpha(image.pixel(23, 11)), 0);
    EXPECT_GT(qAlpha(image.pixel(20, 14)), 0);
    // The integer steps round down, so a little of the dot's alpha is lost and none is made.
    EXPECT_LE(total, 255);
    EXPECT_GT(total, 0);
}

TEST(SurfacesTest, ShakeAndTickPopStartAndEndAtRest) {
    struct Shake {
        double t, travel, oscillations, x;
    };
    for (const Shake& c : {Shake{0.25, 8, 3, -6}, Shake{0, 8, 3, 0}, Shake{1, 8, 2.5, 0},
                           Shake{0.5, 8, 3, 0}, Shake{NAN, 8, 3, 0}}) {
        EXPECT_NEAR(shakeOffset(c.t, c.travel, c.oscillations), c.x, 1e-9) << c.t;
    }
    EXPECT_DOUBLE_EQ(tickPopScale(0), 1.0);
    EXPECT_NEAR(tickPopScale(0.06), 0.9, 1e-9);
    EXPECT_NEAR(tickPopScale(0.06 + 0.12), 1.05, 0.03);
    EXPECT_DOUBLE_EQ(tickPopScale(tickPopDuration), 1.0);
    EXPECT_DOUBLE_EQ(tickPopScale(5), 1.0);
    double lowest = 1;
    for (int ms = 0; ms <= 340; ++ms) {
        lowest = std::min(lowest, tickPopScale(ms / 1000.0));
    }
    EXPECT_NEAR(lowest, 0.9, 1e-6);
}

TEST(SurfacesTest, OnlyLiftingCardsRiseUnderThePointer) {
    CardFrame still(20);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&still, &enter);
    EXPECT_FALSE(still.raised());

    CardFrame lifting(20);
    lifting.setLifts(true);
    lifting.setReduceMotion(true);
    QApplication::sendEvent(&lifting, &enter);
    EXPECT_TRUE(lifting.raised());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&lifting, &leave);
    EXPECT_FALSE(lifting.raised());

    // The thicker border of a chosen option stays inside the same outline.
    EXPECT_EQ(OptionCardFrame::borderWidth(false), 1.0);
    EXPECT_EQ(OptionCardFrame::borderWidth(true), 1.5);
}

// A chosen option's look eases in over 0.12 s and out again the same way; a card off screen
// takes it at once.
TEST(SurfacesTest, OptionCardsEaseAChangeOfChoice) {
    OptionCardFrame hidden;
    hidden.setChecked(true);
    EXPECT_EQ(hidden.selectionAnimation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(hidden.shownSelection(), 1.0);

    OptionCardFrame card;
    card.resize(200, 60);
    card.show();
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        card.setChecked(chosen);
        QVariantAnimation* ease = card.selectionAnimation();
        EXPECT_EQ(ease->state(), QAbstractAnimation::Running);
        EXPECT_EQ(ease->duration(), 120);
        EXPECT_EQ(ease->easingCurve().type(), QEasingCurve::OutQuad);
        EXPECT_EQ(ease->startValue().toDouble(), chosen ? 0.0 : 1.0);
        EXPECT_EQ(ease->endValue().toDouble(), chosen ? 1.0 : 0.0);
        ease->setCurrentTime(ease->duration());
        EXPECT_EQ(card.shownSelection(), chosen ? 1.0 : 0.0);
    }
}

// A field with a halo rings itself 3 points wide in the focus colour while it has focus, in the
// error colour at 0.3 while it shows an error, each change over the reduced motion.
TEST(SurfacesTest, HaloFieldRingsItselfWhileFocusedAndRedWhenWrong) {
    QWidget window;
    auto* field = new InputField(QStringLiteral("name@example.com"), {.halo = true}, &window);
    auto* other = new InputField(QStringLiteral("Other"), {}, &window);
    other->move(0, 80);
    field->resize(300, field->sizeHint().height());
    window.resize(320, 140);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(field->haloColour().alpha(), 0);
    EXPECT_EQ(other->haloColour().alpha(), 0);

    field->editor()->setFocus();
    QApplication::processEvents();
    QVariantAnimation* focus = field->focusAnimation();
    EXPECT_EQ(focus->duration(), Motion::reduced().durationMs());
    EXPECT_EQ(focus->endValue().toDouble(), 1.0);
    focus->setCurrentTime(focus->duration());
    EXPECT_EQ(field->haloColour(), Palette::focusRing().resolve(field->palette()));

    field->setShowsError(true);
    QVariantAnimation* error = field->haloErrorAnimation();
    EXPECT_EQ(error->duration(), Motion::reduced().durationMs());
    error->setCurrentTime(error->duration());
    QColor danger = Palette::danger().resolve(field->palette());
    danger.setAlphaF(0.3f);
    EXPECT_EQ(field->haloColour().rgba(), danger.rgba());
    test::saveShots(window, QStringLiteral("input-halo-error"));

    other->editor()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(focus->endValue().toDouble(), 0.0);
    focus->setCurrentTime(focus->duration());
    EXPECT_EQ(field->haloColour().alpha(), 0);
}

TEST(SurfacesTest, TicksPopOnChangeOnlyAndNeverUnderReducedMotion) {
    QWidget table;
    TickPop pops(&table);
    pops.observe(QStringLiteral("a"), true);
    EXPECT_EQ(pops.animation(QStringLiteral("a")), nullptr);
    pops.observe(QStringLiteral("a"), true);
    EXPECT_EQ(pops.animation(QStringLiteral("a")), nullptr);
    pops.observe(QStringLiteral("a"), false);
    QVariantAnimation* pop = pops.animation(QStringLiteral("a"));
    ASSERT_TRUE(pop);
    pop->setCurrentTime(60);
    EXPECT_NEAR(pops.scale(QStringLiteral("a")), 0.9, 1e-6);
    pop->setCurrentTime(pop->duration());
    EXPECT_DOUBLE_EQ(pops.scale(QStringLiteral("a")), 1.0);

    TickPop still(&table);
    still.setReduceMotion(true);
    still.observe(QStringLiteral("b"), false);
    still.observe(QStringLiteral("b"), true);
    EXPECT_EQ(still.animation(QStringLiteral("b")), nullptr);
    EXPECT_DOUBLE_EQ(still.scale(QStringLiteral("b")), 1.0);
}

TEST(SurfacesTest, ShakenWidgetsComeBackToRestAndStayStillUnderReducedMotion) {
    QWidget parent;
    auto* box = new QWidget(&parent);
    box->move(20, 10);
    shakeWidget(box, true);
    EXPECT_EQ(box->pos(), QPoint(20, 10));
    EXPECT_TRUE(box->findChildren<QObject*>().isEmpty());

    shakeWidget(box, false);
    auto* shake = box->findChild<QVariantAnimation*>();
    ASSERT_TRUE(shake);
    shake->setCurrentTime(shake->duration() / 4);
    EXPECT_NE(box->pos(), QPoint(20, 10));
    shake->setCurrentTime(shake->duration());
    EXPECT_EQ(box->pos(), QPoint(20, 10));
}

} // namespace
} // namespace vantora
