#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QUuid>

#include "analysis/AnalysisSession.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "tracking/WatchStore.h"
#include "tracking/WatchedApp.h"
#include "ui/kit/Page.h"
#include "ui/shell/MainWindow.h"
#include "ShellFixture.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

using test::ShellFixture;

// The visible controls and texts of the page that reach past the window's right edge.
QStringList widthCutControls(MainWindow& window) {
    QStringList cut;
    QWidget* page = window.detail();
    if (page == nullptr) {
        return {QStringLiteral("no page")};
    }
    const int right = window.width();
    // Nor does the page scroll sideways to reach it.
    for (const Page* area : page->findChildren<Page*>()) {
        if (area->isVisible() && area->widget()->width() > area->viewport()->width()) {
            cut.append(QStringLiteral("a page ") + QString::number(area->widget()->width()) +
                       QStringLiteral(" px wide in a view of ") +
                       QString::number(area->viewport()->width()));
        }
    }
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible() ||
            (qobject_cast<QAbstractButton*>(widget) == nullptr &&
             qobject_cast<QLabel*>(widget) == nullptr)) {
            continue;
        }
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        // Only what is drawn inside its own clip counts: a row scrolled out of a list is not cut.
        if (widget->visibleRegion().isEmpty()) {
            continue;
        }
        if (place.right() >= right) {
            QString name = QString::fromLatin1(widget->metaObject()->className());
            if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
                name += QStringLiteral(" “") + button->text() + QStringLiteral("”");
            } else if (const auto* label = qobject_cast<QLabel*>(widget)) {
                name += QStringLiteral(" “") + label->text().left(40) + QStringLiteral("”");
            }
            cut.append(name + QStringLiteral(" ends at x ") + QString::number(place.right()));
        }
    }
    return cut;
}

// Every page follows the window's width at once: shrunk from its default width to its least,
// nothing on the page reaches past the right edge, without leaving the page and coming back.
TEST(WindowWidthTest, EveryPageFollowsTheWindowsWidthAtOnce) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    fixture.addJudgedRun(app);
    const WatchedApp watched = fixture.watchApp(
        QStringLiteral("21"), QStringLiteral("Tally: Counter, Tracker and Tally Marks for Every Day"));
    const auto exploration = fixture.addExploration(QStringLiteral("Sleep sounds"), QStringLiteral("us"));
    MainWindow window(*fixture.services);
    WindowModel& model = window.session().model();
    const struct {
        const char* name;
        std::function<void()> open;
    } pages[] = {
        {"Plan", [&] { model.setSection(RunTab::Plan); }},
        {"Keywords", [&] { model.setSection(RunTab::Keywords); }},
        {"Rankings", [&] { model.setSection(RunTab::Rankings); }},
        {"Competitors", [&] { model.setSection(RunTab::Competitors); }},
        {"Performance", [&] { model.setSection(RunTab::Performance); }},
        {"Explore", [&] { model.openExploration(std::nullopt); }},
        {"An exploration", [&] { model.openExploration(exploration->id()); }},
        {"Watch", [&] { model.openWatch(std::nullopt); }},
        {"A watched app", [&] { model.openWatch(watched.id()); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        window.resize(1360, 860);
        window.show();
        page.open();
        QApplication::processEvents();
        window.resize(980, 620);
        // A layout that follows the width settles within the turns the resize posts; what a
        // worker brings the page meanwhile (a loaded machine makes it late) is laid out a turn
        // after it arrives. A page that does not follow stays cut however long it is given.
        test::waitUntil([&window] { return widthCutControls(window).isEmpty(); }, 5000);
        EXPECT_EQ(widthCutControls(window).join(QLatin1Char('\n')).toStdString(), "");
    }
}

} // namespace
} // namespace vantora
