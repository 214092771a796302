#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/WindowSlots.h"
#include "platform/UserDefaults.h"

namespace vantora {
namespace {

TEST(WindowSlotsTest, TheWindowsOpenAtQuittingComeBackAndANewOneStartsEmpty) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    WindowSlots windows(defaults);
    EXPECT_EQ(windows.restored(), QList<int>{0});

    windows.record({2, 0});
    EXPECT_EQ(windows.restored(), (QList<int>{0, 2}));
    // A damaged list keeps what reads as slots.
    defaults.setString(QStringLiteral("windows/open"), QStringLiteral("3,x,-1,3"));
    EXPECT_EQ(windows.restored(), QList<int>{3});

    // Values a closed window left behind never reach the window that takes its slot next.
    defaults.setString(QStringLiteral("window/1/selectedApp"), QStringLiteral("55"));
    EXPECT_EQ(windows.claimFresh({0, 2}), 1);
    EXPECT_FALSE(defaults.contains(QStringLiteral("window/1/selectedApp")));
    defaults.setString(QStringLiteral("window/2/section"), QStringLiteral("Plan"));
    windows.release(2);
    EXPECT_FALSE(defaults.contains(QStringLiteral("window/2/section")));
}

} // namespace
} // namespace vantora
