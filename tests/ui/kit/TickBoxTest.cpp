#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "support/ui/PictureDifference.h"
#include "ui/kit/TickPop.h"

namespace vantora {
namespace {

QPalette dimmed() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    palette.setColor(QPalette::Text, QColor(245, 245, 247));
    palette.setColor(QPalette::WindowText, QColor(245, 245, 247));
    palette.setColor(QPalette::Button, QColor(60, 60, 64));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    return palette;
}

// A cell of the table, 40 by 36, on its base colour, with the box drawn by `draw`.
template<typename Draw>
QImage cell(const QPalette& palette, Draw draw) {
    QImage image(40, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 36);
    option.palette = palette;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    draw(painter, option);
    return image;
}

// A box at rest is drawn once per look and reused: whichever look comes first, each cell shows
// the box as the style draws it there, on and off, light and dark, so that a box kept from one
// look never stands in for another.
TEST(TickBoxTest, AReusedBoxIsTheOneTheStyleDrawsForEachLookAndState) {
    for (const QPalette& palette : {QApplication::palette(), dimmed()}) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(testing::Message() << (on ? "on " : "off ")
                                            << palette.color(QPalette::Base).name().toStdString());
            const QImage direct =
                cell(palette, [on](QPainter& painter, QStyleOptionViewItem option) {
                    option.state |= on ? QStyle::State_On : QStyle::State_Off;
                    option.rect = QRect(option.rect.center() - QPoint(8, 8), QSize(16, 16));
                    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck,
                                                         &option, &painter, nullptr);
                });
            for (int time = 0; time < 2; ++time) {
                const QImage stamped =
                    cell(palette, [on](QPainter& painter, const QStyleOptionViewItem& option) {
                        paintTickBox(painter, option, on, 1.0);
                    });
                EXPECT_LE(test::largestChannelDifference(direct, stamped), 2) << "time " << time;
            }
        }
    }
}

} // namespace
} // namespace vantora
