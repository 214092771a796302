#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ShellFixture.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "support/StoreDamage.h"
#include "support/WaitUntil.h"
#include "ui/shell/AppSwitcher.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SaveFailureAlert.h"
#include "ui/shell/StoreReadAlert.h"
#include "ui/shell/WindowManager.h"

namespace vantora {
namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two apps in a store file: the first with nothing more, the second with forty runs that fill
// the second half of the file, so that a damaged page there is reached only by reading them.
void writeStore(const QString& path) {
    auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
    const auto appNamed = [](const QString& id, const QString& name, int age) {
        auto app = std::make_shared<TrackedApp>(id, name, QStringLiteral("Telmar Works"),
                                                QStringLiteral("us"), QString(), QString(),
                                                QString(), std::nullopt);
        app->setLastUsed(QDateTime::currentDateTimeUtc().addSecs(-60 * age));
        return app;
    };
    const auto shown = appNamed(QStringLiteral("1"), QStringLiteral("Lumen"), 0);
    const auto other = appNamed(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    context.insert(shown);
    context.insert(other);
    context.save();
    for (int index = 0; index < 40; ++index) {
        AnalysisResults results;
        results.listing.appId = other->appId();
        results.listing.country = QStringLiteral("us");
        results.listing.name = QStringLiteral("Tally %1").arg(index);
        results.listing.oneLiner = QString(3000, QLatin1Char('t'));
        results.generatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        auto run = std::make_shared<AnalysisRun>(results);
        context.insert(run);
        run->setApp(other);
    }
    context.save();
}

// The store file is damaged while the program runs, where nothing has read it yet; opening the
// list of apps reads the other app's runs from there. The program says so once, keeps running
// with what it holds, and writes nothing more to the file.
TEST(StoreReadFailureTest, ADamagedPageReachedFromTheWindowIsToldOnceAndTheProgramGoesOn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Vantora.store"));
    writeStore(path);
    test::ShellFixture fixture(true, nullptr, ModelContainer::open(Schema::current(), path));
    fixture.services->store().awaitPageCheck();
    ModelContext& context = fixture.context();
    int readFailures = 0;
    QObject::connect(&context, &ModelContext::readFailed, [&readFailures] { ++readFailures; });

    WindowManager windows(*fixture.services);
    MainWindow* window = windows.openWindow();
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    const auto shown = window->session().model().selectedApp();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), QStringLiteral("Lumen"));
    ASSERT_EQ(readFailures, 0);

    ASSERT_TRUE(test::damageStorePages(path, 0.5));
    const QByteArray damaged = contentsOf(path);
    auto* switcher = window->findChild<AppSwitcher*>();
    ASSERT_NE(switcher, nullptr);
    // The switcher's button opens the list from the event loop; it is asked as a queued call,
    // as its click would, without a mouse event whose own bookkeeping inside Qt the failed
    // read would cut short.
    const auto openTheList = [switcher] {
        QMetaObject::invokeMethod(switcher, &AppSwitcher::openList, Qt::QueuedConnection);
    };
    openTheList();

    auto* alert = windows.findChild<StoreReadAlert*>();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(test::waitUntil([alert] { return alert->box() != nullptr; }));
    AlertSheet* box = alert->box();
    EXPECT_TRUE(box->isVisible());
    // What happened is the sheet's title; the damage found and what goes on are its message.
    EXPECT_EQ(box->title(), QStringLiteral("Could not open the Vantora database"));
    EXPECT_TRUE(box->message().contains(path)) << box->message().toStdString();
    EXPECT_TRUE(box->message().endsWith(QStringLiteral("what it holds now stays as it is.")));
    EXPECT_EQ(readFailures, 1);
    EXPECT_TRUE(context.isDamaged());
    box->grab().save(QCoreApplication::applicationDirPath() +
                     QStringLiteral("/store-read-alert.png"));
    box->close();

    // The window goes on: what it read stays, a change is kept in memory, and nothing reaches
    // the file, nor a second alert, nor the save alert that could only fail again.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->session().model().selectedApp(), shown);
    shown->setSubtitle(QStringLiteral("Sleep better"));
    openTheList();
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown->subtitle(), QStringLiteral("Sleep better"));
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(readFailures, 1);
    EXPECT_EQ(alert->box(), nullptr);
    EXPECT_EQ(switcher->list(), nullptr);
    auto* saveAlert = window->findChild<SaveFailureAlert*>();
    ASSERT_NE(saveAlert, nullptr);
    EXPECT_EQ(saveAlert->box(), nullptr);
    EXPECT_EQ(contentsOf(path), damaged);
}

} // namespace
} // namespace vantora
