/*
 * Shows a real main window and checks its title, its opening size and the smallest size it allows.
 */
#include <gtest/gtest.h>

#include "ui/MainWindow.h"

namespace vantora {
namespace {

TEST(MainWindowTest, OpensTitledAtItsDefaultAndMinimumSize) {
    MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantora"));
    EXPECT_EQ(window.size(), QSize(1360, 860));
    EXPECT_EQ(window.minimumSize(), QSize(980, 620));
}

} // namespace
} // namespace vantora
