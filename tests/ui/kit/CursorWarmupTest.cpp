#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ui/kit/CursorWarmup.h"

namespace vantora {
namespace {

// Loading a shape ahead asks for it on a window of its own: the windows shown keep the pointer
// their widgets chose, and nothing overrides it.
TEST(CursorWarmupTest, LoadingAShapeLeavesTheShownWindowsPointer) {
    QWidget shown;
    shown.setCursor(Qt::IBeamCursor);
    shown.resize(120, 80);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_EQ(shown.windowHandle()->cursor().shape(), Qt::IBeamCursor);
    const qsizetype windowsBefore = QGuiApplication::allWindows().size();
    CursorWarmup::load(Qt::PointingHandCursor);
    EXPECT_EQ(shown.windowHandle()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The window that asked for the shape is gone with the call.
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
}

} // namespace
} // namespace vantora
