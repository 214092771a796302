#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "support/ui/PictureDifference.h"
#include "ui/kit/CellStampCache.h"
#include "ui/kit/TableShimmer.h"

namespace vantora {
namespace {

// A cell view of one colour, its window colour.
class Swatch : public QWidget {
public:
    QSize sizeHint() const override { return {40, 20}; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().window()); }
};

// Makes swatches and counts them.
struct SwatchMaker {
    int made = 0;

    CellStampCache::Make make() {
        return [this] {
            ++made;
            return std::make_unique<Swatch>();
        };
    }
};

QStyleOptionViewItem optionIn(const QColor& window) {
    QStyleOptionViewItem option;
    option.palette.setColor(QPalette::Window, window);
    return option;
}

// Stamps into a fresh picture at `ratio` and gives the colour at the cell's middle.
QColor stampInto(CellStampCache& cache, const QString& key, const QRect& cell,
                 const QStyleOptionViewItem& option, SwatchMaker& maker, qreal ratio = 1.0) {
    QImage canvas(QSize(200, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        cache.stamp(painter, key, cell, option, maker.make());
    }
    return canvas.pixelColor((cell.left() + 5) * ratio, cell.center().y() * ratio);
}

TEST(CellStampCacheTest, APictureIsKeptOnlyForTheSameContentSizeColoursAndRatio) {
    const QRect cell(10, 10, 60, 30);
    const QStyleOptionViewItem light = optionIn(QColor(250, 250, 250));
    const QStyleOptionViewItem dark = optionIn(QColor(30, 30, 30));
    struct Case {
        const char* name;
        QString key;
        QRect cell;
        const QStyleOptionViewItem* option;
        qreal ratio;
        bool remade;
        QColor seen;
    };
    // Each case is stamped after the first; the views made so far tell whether it was kept.
    const QList<Case> cases{
        {"the same again", QStringLiteral("a"), cell, &light, 1.0, false, QColor(250, 250, 250)},
        {"other content", QStringLiteral("b"), cell, &light, 1.0, true, QColor(250, 250, 250)},
        {"a wider cell", QStringLiteral("a"), cell.adjusted(0, 0, 20, 0), &light, 1.0, true,
         QColor(250, 250, 250)},
        {"the dark scheme", QStringLiteral("a"), cell, &dark, 1.0, true, QColor(30, 30, 30)},
        {"twice the pixels", QStringLiteral("a"), cell, &light, 2.0, true, QColor(250, 250, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellStampCache cache;
        SwatchMaker maker;
        EXPECT_EQ(stampInto(cache, QStringLiteral("a"), cell, light, maker), QColor(250, 250, 250));
        EXPECT_EQ(maker.made, 1);
        EXPECT_EQ(stampInto(cache, c.key, c.cell, *c.option, maker, c.ratio), c.seen);
        EXPECT_EQ(maker.made, c.remade ? 2 : 1);
    }
}

TEST(CellStampCacheTest, KeepsPicturesUpToItsBytesTheLeastLatelyDrawnGoingFirst) {
    const QRect cell(0, 0, 40, 20);
    const QStyleOptionViewItem option = optionIn(Qt::red);
    // Room for two pictures of 40 by 20 at four bytes a pixel.
    CellStampCache cache(2 * 40 * 20 * 4);
    SwatchMaker maker;
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                               QStringLiteral("c")}) {
        EXPECT_EQ(stampInto(cache, key, cell, option, maker), QColor(Qt::red));
    }
    EXPECT_EQ(maker.made, 3);
    // "b" went when "c" came; "a", drawn since, stayed.
    stampInto(cache, QStringLiteral("a"), cell, option, maker);
    EXPECT_EQ(maker.made, 3);
    stampInto(cache, QStringLiteral("b"), cell, option, maker);
    EXPECT_EQ(maker.made, 4);
}

// A cell painted through a kept picture looks as the same painting done in place, at any pixel
// ratio and wherever the cell stands, when the picture is made and when it is drawn again.
TEST(CellStampCacheTest, APaintedPictureLooksAsThePaintingInPlace) {
    const auto painting = [](QPainter& painter, const QRect& box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 120, 220));
        painter.drawRoundedRect(QRectF(box.left() + 3.5, box.top() + 10, 60, 12), 6, 6);
        painter.setBrush(QColor(220, 60, 40, 160));
        painter.drawEllipse(QRectF(box.left() + 50, box.top() + 4, 30, 30));
    };
    const QStyleOptionViewItem option = optionIn(Qt::white);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QRect& cell : {QRect(0, 0, 100, 36), QRect(13, 47, 100, 36)}) {
            SCOPED_TRACE(ratio);
            SCOPED_TRACE(cell.top());
            const auto canvas = [ratio] {
                QImage image(QSize(200, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                return image;
            };
            QImage inPlace = canvas();
            {
                QPainter painter(&inPlace);
                painter.setRenderHint(QPainter::Antialiasing);
                painting(painter, cell);
            }
            CellStampCache cache;
            int painted = 0;
            for (const char* when : {"made", "kept"}) {
                SCOPED_TRACE(when);
                QImage stamped = canvas();
                {
                    QPainter painter(&stamped);
                    cache.paint(painter, QStringLiteral("shape"), cell, option,
                                [&](QPainter& picture, const QRect& box) {
                                    ++painted;
                                    painting(picture, box);
                                });
                }
                EXPECT_LE(test::largestChannelDifference(stamped, inPlace), 2);
            }
            EXPECT_EQ(painted, 1);
        }
    }
}

// Shining blocks are drawn from a picture kept for each step of the shine: a frame in the step
// last drawn draws that picture again, a frame in another step paints afresh at that step, and
// still blocks keep one picture of their own. The shine is told where the blocks stand, as given
// rather than the picture's cell, so that its frames repaint them there; a frame in the step they
// were painted at asks no repaint.
TEST(CellStampCacheTest, ShiningBlocksAreKeptForEachStepOfTheShine) {
    const QRect cell(10, 10, 60, 30);
    const QRect shines(0, 8, 150, 36);
    const QStyleOptionViewItem option = optionIn(Qt::white);
    struct Case {
        const char* name;
        // Where the shine stands at each of two frames, in ms of its cycle; none for still blocks.
        std::optional<int> first;
        std::optional<int> second;
        // Whether the second frame asks the blocks painted at the first to be painted again.
        bool secondRepaints;
        QList<std::optional<double>> painted;
    };
    const QList<Case> cases{
        {"two frames in one step", 700, 705, false, {0.0}},
        {"frames in two steps", 700, 750, true, {0.0, 2.0 / 22}},
        {"still blocks", std::nullopt, std::nullopt, false, {std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget viewport;
        viewport.resize(200, 100);
        viewport.show();
        TableShimmer shimmer(&viewport, nullptr);
        CellStampCache cache;
        QList<std::optional<double>> painted;
        for (const std::optional<int> at : {c.first, c.second}) {
            if (at) {
                // A shine already running is moved to the frame; a move to another step than the
                // one painted last repaints what it told, and the shine begins at another step.
                const bool first = !shimmer.isShining();
                if (first) {
                    shimmer.phase(shines);
                }
                shimmer.animation().setCurrentTime(*at);
                ASSERT_EQ(shimmer.shiningCells().isEmpty(), first || c.secondRepaints);
            }
            QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            cache.paintShining(painter, QStringLiteral("blocks"), cell, shines, option,
                               at ? &shimmer : nullptr,
                               [&painted](QPainter&, const QRect&, std::optional<double> phase) {
                                   painted.append(phase);
                               });
        }
        EXPECT_EQ(painted, c.painted);
        EXPECT_EQ(shimmer.shiningCells(), c.first ? QRegion(shines) : QRegion());
    }
}

} // namespace
} // namespace vantora
