#include <gtest/gtest.h>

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
    const struct {
        const char* what;
        QString name;
        bool placeholder;
        bool repaints;
    } cases[] = {
        {"the same name", QStringLiteral("Watched App"), false, false},
        {"another name", QStringLiteral("Other App"), false, true},
        {"the same name as a placeholder", QStringLiteral("Watched App"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SwitcherButton button(new QWidget);
        button.setName(QStringLiteral("Watched App"), false);
        button.resize(240, 44);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QCoreApplication::processEvents();
        test::PaintRegions paints(button);
        button.setName(c.name, c.placeholder);
        // A repaint asked for is done by the posted events handed out here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(!paints.each.isEmpty(), c.repaints);
        EXPECT_EQ(button.name(), c.name);
        EXPECT_EQ(button.isPlaceholder(), c.placeholder);
    }
}

} // namespace
} // namespace vantora
