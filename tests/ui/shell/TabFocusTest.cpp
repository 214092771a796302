#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/MainWindow.h"
#include "support/WaitUntil.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// What a person sees of a widget and a little round it, where focus rings are drawn.
QImage tabFocusPicture(QWidget& window, const QWidget& widget) {
    const QRect area = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())
                           .adjusted(-4, -4, 4, 4)
                           .intersected(window.rect());
    return window.grab(area).toImage();
}

QString tabFocusName(const QWidget& widget) {
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.accessibleName().isEmpty()) {
        name += QStringLiteral(" “") + widget.accessibleName() + QStringLiteral("”");
    } else if (!widget.objectName().isEmpty()) {
        name += QStringLiteral(" ") + widget.objectName();
    }
    return name;
}

// Presses Tab through the window until focus comes round again and returns a line for every
// stop that a person could not see: hidden, outside the window, or drawn the same with focus
// as without.
QStringList tabStopsShowingNothing(QWidget& window) {
    // A steady caret: a blinking one would make a field's picture depend on the moment.
    QApplication::setCursorFlashTime(0);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    QApplication::processEvents();
    QStringList faults;
    QList<QWidget*> seen;
    for (int stop = 0; stop < 120; ++stop) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : &window, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* widget = QApplication::focusWidget();
        if (widget == nullptr || seen.contains(widget)) {
            break;
        }
        seen.append(widget);
        const QString name = tabFocusName(*widget);
        if (!widget->isVisible() || widget->visibleRegion().isEmpty()) {
            faults.append(name + QStringLiteral(" takes focus unseen"));
            continue;
        }
        // A ring may fade in: the focused picture is the one that no longer changes.
        QImage focused = tabFocusPicture(window, *widget);
        test::waitUntil(
            [&] {
                const QImage now = tabFocusPicture(window, *widget);
                const bool settled = now == focused;
                focused = now;
                return settled;
            },
            1000);
        widget->clearFocus();
        const bool differs = test::waitUntil(
            [&] { return tabFocusPicture(window, *widget) != focused; }, 1500);
        if (!differs) {
            faults.append(name + QStringLiteral(" shows no focus"));
        }
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    if (seen.isEmpty()) {
        faults.append(QStringLiteral("Tab reaches nothing"));
    }
    return faults;
}

TEST(TabFocusTest, EveryTabStopOfTheMainWindowIsSeenWithItsFocus) {
    ShellFixture fixture;
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    for (const RunTab section : {RunTab::Plan, RunTab::Keywords, RunTab::Rankings}) {
        SCOPED_TRACE(int(section));
        window.session().model().setSection(section);
        EXPECT_EQ(tabStopsShowingNothing(window).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST(TabFocusTest, EveryTabStopOfEverySettingsTabIsSeenWithItsFocus) {
    ShellFixture fixture;
    SettingsWindow window(*fixture.services, {});
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        SCOPED_TRACE(window.tabs()->tabText(tab).toStdString());
        window.tabs()->setCurrentIndex(tab);
        EXPECT_EQ(tabStopsShowingNothing(window).join(QLatin1Char('\n')).toStdString(), "");
    }
}

} // namespace
} // namespace vantora
