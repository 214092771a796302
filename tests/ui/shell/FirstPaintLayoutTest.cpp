#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QStackedWidget>
#include <QThreadPool>

#include "account/AccountSession.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "platform/WorkerPool.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"
#include "ui/account/FloatingLogo.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/TableShimmer.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SidebarView.h"
#include "LateKeyring.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

QRegion movingParts(QWidget& page);

// Pictures the page a window shows as it stood when the window first painted it: the window's
// update that paints the page is run here, and the page is pictured before any other event can
// lay it out anew.
class FirstPaintShot : public QObject {
public:
    FirstPaintShot(MainWindow& window, std::function<QWidget*()> page)
        : m_window(window)
        , m_page(std::move(page)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaintShot() override { qApp->removeEventFilter(this); }

    bool taken() const { return !m_shot.isNull() || m_paintedElsewhere; }
    const QImage& shot() const { return m_shot; }
    // The sidebar's width in the picture; -1 without a sidebar.
    int sidebarWidth() const { return m_sidebarWidth; }
    // Whether the page was first painted outside a window update, where no picture was taken.
    bool paintedElsewhere() const { return m_paintedElsewhere; }
    // The parts of the first picture that move of themselves.
    const QRegion& moving() const { return m_moving; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (taken()) {
            return false;
        }
        if (watched == &m_window && event->type() == QEvent::UpdateRequest && !m_inUpdate) {
            m_inUpdate = true;
            m_painted = nullptr;
            static_cast<QObject&>(m_window).event(event);
            if (m_painted != nullptr) {
                m_shot = m_painted->grab().toImage();
                // A spinner in the first picture stands for data still arriving, which may
                // be gone from the later one.
                m_moving = movingParts(*m_painted);
                m_sidebarWidth = m_window.sidebar() != nullptr ? m_window.sidebar()->width() : -1;
            }
            m_inUpdate = false;
            return true;
        }
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            QWidget* page = m_page();
            if (page != nullptr && widget != nullptr &&
                (widget == page || page->isAncestorOf(widget))) {
                if (m_inUpdate) {
                    m_painted = page;
                } else {
                    m_paintedElsewhere = true;
                }
            }
        }
        return false;
    }

private:
    MainWindow& m_window;
    std::function<QWidget*()> m_page;
    QImage m_shot;
    QRegion m_moving;
    QWidget* m_painted = nullptr;
    int m_sidebarWidth = -1;
    bool m_inUpdate = false;
    bool m_paintedElsewhere = false;
};

// Where two pictures of a page differ, outside the parts that move of themselves.
QRegion differences(const QImage& first, const QImage& later, const QRegion& moving) {
    QRegion differing;
    if (first.size() != later.size()) {
        return QRegion(QRect(QPoint(0, 0), later.size()));
    }
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != later.pixel(x, y) && !moving.contains(QPoint(x, y))) {
                differing += QRect(x, y, 1, 1);
            }
        }
    }
    return differing;
}

// The places of a page's parts that move of themselves: the gate's floating mark, spinners, a
// table's shining loading blocks (data still arriving).
QRegion movingParts(QWidget& page) {
    QRegion moving;
    for (const TableShimmer* shimmer : page.findChildren<TableShimmer*>()) {
        if (auto* viewport = qobject_cast<QWidget*>(shimmer->parent())) {
            moving += shimmer->shiningCells().translated(viewport->mapTo(&page, QPoint(0, 0)));
        }
    }
    QList<QWidget*> parts;
    for (QWidget* part : page.findChildren<FloatingLogo*>()) {
        parts.append(part);
    }
    for (QWidget* part : page.findChildren<MiniSpinner*>()) {
        parts.append(part);
    }
    for (QWidget* part : parts) {
        if (part->isVisible()) {
            moving += QRect(part->mapTo(&page, QPoint(0, 0)), part->size());
        }
    }
    return moving;
}

enum class Screen { plan, keywords, gate };

const char* screenName(Screen screen) {
    switch (screen) {
    case Screen::plan:
        return "plan";
    case Screen::keywords:
        return "keywords";
    case Screen::gate:
        return "gate";
    }
    return "";
}

// A start on the screen the user left the window on: the keyring answers after the window has
// first been painted, and the page it opens is laid out at its final size in its first picture:
// one taken when the page has settled differs only in what moves of itself, and the sidebar has
// its width from the first.
TEST(FirstPaintLayoutTest, TheScreenAStartOpensOnIsLaidOutWholeInItsFirstPicture) {
    for (const Screen screen : {Screen::plan, Screen::keywords, Screen::gate}) {
        for (const QSize size : {QSize(1360, 860), QSize(980, 620)}) {
            const QString name = QStringLiteral("first-paint-%1-%2")
                                     .arg(QString::fromLatin1(screenName(screen)))
                                     .arg(size.width());
            SCOPED_TRACE(name.toStdString());
            const auto up = std::make_shared<bool>(false);
            test::ShellFixture fixture(false, test::lateKeyring(up, screen != Screen::gate));
            fixture.addJudgedRun(
                fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better")));
            MainWindow window(*fixture.services);
            window.resize(size);
            window.show();
            QCoreApplication::processEvents();
            if (screen == Screen::keywords) {
                window.session().model().setSection(RunTab::Keywords);
            }
            auto* pages = qobject_cast<QStackedWidget*>(window.centralWidget());
            ASSERT_NE(pages, nullptr);
            FirstPaintShot first(window, [&window, pages]() -> QWidget* {
                QWidget* page = pages->currentWidget();
                return page != window.keyringWait() ? page : nullptr;
            });

            *up = true;
            test::runTask(fixture.services->account().readStoredSignInAgain());
            ASSERT_TRUE(test::waitUntil([&first] { return first.taken(); }));
            ASSERT_FALSE(first.paintedElsewhere());
            EXPECT_EQ(first.shot().size(), size);
            if (screen != Screen::gate) {
                EXPECT_EQ(first.sidebarWidth(), 236);
            }
            // Settled: the fade-in over, the work sent to the workers back and what the page
            // does with it at the turns after done.
            ASSERT_TRUE(test::waitUntil([&window] { return window.pageVeil() == nullptr; }));
            for (int pass = 0; pass < 8; ++pass) {
                ASSERT_TRUE(test::waitUntil([] { return workerPool()->activeThreadCount() == 0; }));
                QCoreApplication::processEvents();
            }
            QWidget* page = pages->currentWidget();
            const QImage later = page->grab().toImage();
            const QString folder =
                QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
            QDir().mkpath(folder);
            first.shot().save(folder + u'/' + name + QStringLiteral("-first.png"));
            later.save(folder + u'/' + name + QStringLiteral("-settled.png"));
            const QRect moved =
                differences(first.shot(), later, movingParts(*page) + first.moving())
                    .boundingRect();
            EXPECT_TRUE(moved.isEmpty()) << "the pictures differ at " << moved.x() << ","
                                         << moved.y() << " " << moved.width() << "x"
                                         << moved.height();
        }
    }
}

} // namespace
} // namespace vantora
