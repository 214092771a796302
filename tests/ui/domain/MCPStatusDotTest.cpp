/*
 * Checks that the small status dot shows its connection state both as a colour and as an
 * accessible name, starting from each state and then switching the same widget to the other.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/kit/Hue.h"
#include "ui/domain/MCPStatusDotView.h"

using namespace vantora;

namespace {

// A new QImage holds undefined pixels, so it is cleared before the widget is drawn into it. For
// the 6 by 6 dot the pixel read is (3, 3).
QColor centreOf(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image.pixelColor(widget.width() / 2, widget.height() / 2);
}

TEST(MCPStatusDotTest, ShowsAndNamesTheConnectionState) {
    struct Case {
        bool connected;
        Hue hue;
        const char* label;
    };
    for (const Case& expected : {Case{true, Hue::success, "Connected"},
                                 Case{false, Hue::neutral, "Not connected"}}) {
        MCPStatusDotView dot(expected.connected);
        EXPECT_EQ(dot.size(), QSize(6, 6));
        EXPECT_EQ(dot.accessibleName(), expected.label);
        EXPECT_EQ(centreOf(dot), hueSolid(expected.hue).resolve(dot.palette()));

        // Turned over, the dot shows and says the other state.
        dot.setConnected(!expected.connected);
        EXPECT_NE(dot.accessibleName(), expected.label);
        EXPECT_NE(centreOf(dot), hueSolid(expected.hue).resolve(dot.palette()));
    }
}

} // namespace
