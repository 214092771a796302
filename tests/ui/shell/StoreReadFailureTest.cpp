#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "ShellFixture.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "support/StoreDamage.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"
#include "ui/shell/AppSwitcher.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SaveFailureAlert.h"
#include "ui/shell/StoreReadAlert.h"
#include "ui/kit/SwitcherButton.h"
#include "ui/shell/SwitcherList.h"
#include "ui/shell/WindowManager.h"

namespace vantora {
namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::shared_ptr<TrackedApp> appNamed(const QString& id, const QString& name, int age) {
    auto app = std::make_shared<TrackedApp>(id, name, QStringLiteral("Telmar Works"),
                                            QStringLiteral("us"), QString(), QString(), QString(),
                                            std::nullopt);
    app->setLastUsed(QDateTime::currentDateTimeUtc().addSecs(-60 * age));
    return app;
}

// Two apps in a store file: the first with nothing more, the second with forty runs that fill
// the second half of the file, so that a damaged page there is reached only by reading them.
void writeTwoApps(const QString& path) {
    auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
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

constexpr int storedSearches = 300;

// One app with one run of 300 searches whose results fill the second half of the file.
void writeOneRun(const QString& path) {
    auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
    const auto app = appNamed(QStringLiteral("1"), QStringLiteral("Lumen"), 0);
    context.insert(app);
    AnalysisResults results;
    results.listing.appId = app->appId();
    results.listing.country = QStringLiteral("us");
    results.listing.name = QStringLiteral("Lumen");
    auto run = std::make_shared<AnalysisRun>(results);
    context.insert(run);
    app->appendRun(run);
    context.save();
    for (int index = 0; index < storedSearches; ++index) {
        auto result = std::make_shared<KeywordResult>();
        result->setId(QUuid::createUuid());
        result->setText(QStringLiteral("sleep sound %1").arg(index));
        result->setSerpJSON(QByteArray(600, 's'));
        context.insert(result);
        run->appendKeyword(result);
    }
    context.save();
}

// The searches of one run as a table lists them, each cell read from the run as it is painted,
// so that the first paint is what first reads the run's list from the file.
class RunSearchesModel : public QAbstractTableModel {
public:
    explicit RunSearchesModel(std::shared_ptr<AnalysisRun> run)
        : m_run(std::move(run)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : storedSearches;
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        const auto result = m_run->keywords().value(index.row());
        return result ? QVariant(result->text()) : QVariant();
    }

private:
    std::shared_ptr<AnalysisRun> m_run;
};

// Every warning a test saw but the store's own note of the damage: Qt's own, such as a painter
// left open by a paint cut short, have no place here.
QStringList otherWarnings(const test::WarningWatch& watch) {
    QStringList others;
    for (const QString& text : watch.warnings()) {
        if (!text.startsWith(QStringLiteral("Vantora store: "))) {
            others.append(text);
        }
    }
    return others;
}

int openAlerts() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        open += qobject_cast<AlertSheet*>(widget) && widget->isVisible() ? 1 : 0;
    }
    return open;
}

// The store file is damaged while the program runs, where nothing has read it yet; the user's
// click on the app switcher reads the other app's runs from there. The program says so once,
// the list opens with what memory holds, the window goes on and nothing more reaches the file.
TEST(StoreReadFailureTest, AClickOnTheAppSwitcherOverADamagedPageIsToldOnceAndTheWindowGoesOn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Vantora.store"));
    writeTwoApps(path);
    test::ShellFixture fixture(true, nullptr, ModelContainer::open(Schema::current(), path));
    fixture.services->store().awaitPageCheck();
    ModelContext& context = fixture.context();
    int readFailures = 0;
    QObject::connect(&context, &ModelContext::readFailed, [&readFailures] { ++readFailures; });

    WindowManager windows(*fixture.services);
    MainWindow* window = windows.openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto shown = window->session().model().selectedApp();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), QStringLiteral("Lumen"));
    ASSERT_EQ(readFailures, 0);

    ASSERT_TRUE(test::damageStorePages(path, 0.5));
    const QByteArray damaged = contentsOf(path);
    auto* switcher = window->findChild<AppSwitcher*>();
    ASSERT_NE(switcher, nullptr);
    const test::WarningWatch watch;
    QTest::mouseClick(switcher->button(), Qt::LeftButton);

    // The list is open with both apps, the other one without the runs the file could not give.
    ASSERT_NE(switcher->list(), nullptr);
    EXPECT_TRUE(switcher->list()->isVisible());
    auto* alert = windows.findChild<StoreReadAlert*>();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(test::waitUntil([alert] { return alert->box() != nullptr; }));
    AlertSheet* box = alert->box();
    EXPECT_TRUE(box->isVisible());
    // What happened is the sheet's title; the damage found and what goes on are its message.
    EXPECT_EQ(box->title(), QStringLiteral("Could not open the Vantora database"));
    EXPECT_TRUE(box->message().startsWith(QStringLiteral("The store file ") + path))
        << box->message().toStdString();
    EXPECT_TRUE(box->message().endsWith(QStringLiteral("what it holds now stays as it is.")));
    EXPECT_EQ(readFailures, 1);
    EXPECT_TRUE(context.isDamaged());
    box->grab().save(QCoreApplication::applicationDirPath() +
                     QStringLiteral("/store-read-alert.png"));
    box->close();
    switcher->list()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The window goes on: what it read stays, a change is kept in memory, the switcher opens
    // again at a click, and nothing reaches the file, nor a second alert, nor the save alert
    // that could only fail again.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->session().model().selectedApp(), shown);
    shown->setSubtitle(QStringLiteral("Sleep better"));
    ASSERT_EQ(switcher->list(), nullptr);
    QTest::mouseClick(switcher->button(), Qt::LeftButton);
    EXPECT_NE(switcher->list(), nullptr);
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    window->repaint();
    EXPECT_EQ(shown->subtitle(), QStringLiteral("Sleep better"));
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(readFailures, 1);
    EXPECT_EQ(alert->box(), nullptr);
    EXPECT_EQ(openAlerts(), 0);
    auto* saveAlert = window->findChild<SaveFailureAlert*>();
    ASSERT_NE(saveAlert, nullptr);
    EXPECT_EQ(saveAlert->box(), nullptr);
    EXPECT_EQ(contentsOf(path), damaged);
    EXPECT_EQ(otherWarnings(watch), QStringList());
}

// A table paints the searches of a run whose list lies on a damaged page: the paint that reads
// it ends as any paint does, the rows the file could not give stay empty, the user is told once,
// and the table paints, scrolls and selects on with no painter left open.
TEST(StoreReadFailureTest, ATablePaintingTheRowsOfADamagedRunIsToldOnceAndPaintsOn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Vantora.store"));
    writeOneRun(path);
    auto store = ModelContainer::open(Schema::current(), path);
    store->awaitPageCheck();
    ModelContext& context = store->mainContext();
    const auto app = context.fetch<TrackedApp>().value(0);
    ASSERT_NE(app, nullptr);
    const auto run = context.fetch<AnalysisRun>().value(0);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
    int readFailures = 0;
    QObject::connect(&context, &ModelContext::readFailed, [&readFailures] { ++readFailures; });
    ASSERT_TRUE(test::damageStorePages(path, 0.5));
    const QByteArray damaged = contentsOf(path);

    RunSearchesModel model(run);
    QTableView table;
    table.setModel(&model);
    table.resize(400, 300);
    StoreReadAlert alert(context, [&table] { return &table; });
    const test::WarningWatch watch;
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.viewport()->repaint();

    ASSERT_TRUE(test::waitUntil([&alert] { return alert.box() != nullptr; }));
    EXPECT_EQ(readFailures, 1);
    EXPECT_TRUE(context.isDamaged());
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole), QVariant());
    alert.box()->close();

    // The table goes on: it scrolls, takes a click on a row and paints again and again, and the
    // read that failed is not tried again.
    table.scrollToBottom();
    const QModelIndex last = model.index(storedSearches - 1, 0);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(last).center());
    EXPECT_EQ(table.currentIndex(), last);
    for (int paint = 0; paint < 3; ++paint) {
        table.viewport()->repaint();
        table.repaint();
    }
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(table.grab().isNull());
    EXPECT_EQ(readFailures, 1);
    EXPECT_EQ(alert.box(), nullptr);
    EXPECT_EQ(openAlerts(), 0);

    // A change stays in memory and never reaches the damaged file.
    app->setSubtitle(QStringLiteral("Sleep better"));
    EXPECT_FALSE(context.retrySave());
    EXPECT_EQ(app->subtitle(), QStringLiteral("Sleep better"));
    EXPECT_EQ(contentsOf(path), damaged);
    EXPECT_EQ(otherWarnings(watch), QStringList());
}

} // namespace
} // namespace vantora
