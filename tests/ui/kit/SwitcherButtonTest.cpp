#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "support/ui/PaintRegions.h"
#include "ui/kit/SwitcherButton.h"

namespace vantora {
namespace {

// Owners set the name again at every change they follow: a switcher repaints only when its
// name or its look as a placeholder changed, and each repaint of its card costs a wait.
TEST(SwitcherButtonTest, RepaintsOnlyWhenItsNameOrPlaceholderLookChanges) {
    // The name set again, whether it is a placeholder, and whether that repaints.
    const std::tuple<QString, bool, bool> cases[] = {
        {QStringLiteral("Watched App"), false, false},
        {QStringLiteral("Other App"), false, true},
        {QStringLiteral("Watched App"), true, true},
    };
    for (const auto& [name, placeholder, repaints] : cases) {
        SCOPED_TRACE(name.toStdString() + (placeholder ? " as a placeholder" : ""));
        SwitcherButton button(new QWidget);
        button.setName(QStringLiteral("Watched App"), false);
        button.resize(240, 44);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QCoreApplication::processEvents();
        test::PaintRegions paints(button);
        button.setName(name, placeholder);
        // A repaint asked for is done by the posted events handed out here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(!paints.each.isEmpty(), repaints);
        EXPECT_EQ(button.name(), name);
        EXPECT_EQ(button.isPlaceholder(), placeholder);
    }
}

} // namespace
} // namespace vantora
