#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "analysis/AnalysisSession.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "plan/NameKey.h"
#include "scoring/PopularitySignals.h"
#include "scoring/PopularityStore.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/AlertSheet.h"
#include "ui/publish/PublishCard.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ShellCommands.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

QFileDialog* shownDialog(QWidget& window) {
    for (QFileDialog* dialog : window.findChildren<QFileDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The save dialog the window shows, once it is there.
QFileDialog* saveDialog(QWidget& window) {
    QFileDialog* found = nullptr;
    [&] { QTRY_VERIFY_WITH_TIMEOUT((found = shownDialog(window)) != nullptr, 20000); }();
    return found;
}

// Answers the save dialog with `name` in `folder` and waits for the written file; its document
// less the moment it was made.
QJsonObject saveAs(QFileDialog* dialog, const QString& folder, const QString& name) {
    if (dialog == nullptr) {
        return {};
    }
    EXPECT_EQ(dialog->nameFilters(), QStringList({QStringLiteral("JSON (*.json)")}));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("json"));
    dialog->setDirectory(folder);
    dialog->selectFile(name);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".json");
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 60000); }();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    document.remove(QStringLiteral("generated_at"));
    return document;
}

// A run of app 1 that judged "timer" and "focus timer", whose popularity an earlier start of
// the program stored on disk and this one has not read yet.
std::shared_ptr<AnalysisRun> addAnalysedApp(ShellFixture& fixture,
                                            const std::shared_ptr<TrackedApp>& app) {
    const auto run = fixture.addRun(app, QStringLiteral("Lumen Focus Timer"));
    for (const QString& text : {QStringLiteral("timer"), QStringLiteral("focus timer")}) {
        auto keyword = std::make_shared<KeywordResult>();
        keyword->setId(QUuid::createUuid());
        keyword->setText(text);
        keyword->setSource(QStringLiteral("mined"));
        keyword->setIntent(0.9);
        keyword->setRealism(3);
        keyword->setKind(QStringLiteral("generic_category"));
        keyword->setSelected(true);
        fixture.context().insert(keyword);
        run->appendKeyword(keyword);
    }
    fixture.context().save();

    AnalysisSession& session = fixture.services->analysis();
    PopularityStore earlier(&session.lookupClient(), session.cache());
    PopularitySignals evidence;
    evidence.term = QStringLiteral("timer");
    evidence.minPrefix = 2;
    evidence.posMin = 1;
    evidence.nFull = 10;
    evidence.date = QStringLiteral("2026-02-28");
    earlier.record(evidence, QStringLiteral("us"), nameKey(QStringLiteral("timer")));
    earlier.waitForDisk();
    return run;
}

QJsonValue popularityOf(const QJsonObject& document, const QString& search) {
    for (const QJsonValue& keyword : document.value(QStringLiteral("keywords")).toArray()) {
        if (keyword.toObject().value(QStringLiteral("search")).toString() == search) {
            return keyword.toObject().value(QStringLiteral("popularity"));
        }
    }
    return QJsonValue::Undefined;
}

// The Plan page's Publish card and File > Export Plan as JSON save the same document, with the
// stored scores loaded first, through the same JSON save dialog.
TEST(PlanExportTest, ThePublishCardExportsTheFileTheFileMenuDoes) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    const auto run = addAnalysedApp(fixture, app);
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();
    model.open(app);
    ASSERT_EQ(model.currentRun(), run);
    QPointer<PublishCard> card;
    QTRY_VERIFY_WITH_TIMEOUT((card = window.findChild<PublishCard*>()) != nullptr, 20000);

    const QString folder = fixture.folder.path();
    QMenu* menu = card->exportMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().at(1)->trigger();
    const QJsonObject fromCard = saveAs(saveDialog(window), folder, QStringLiteral("card"));
    ASSERT_FALSE(fromCard.isEmpty());
    EXPECT_TRUE(popularityOf(fromCard, QStringLiteral("timer")).isDouble())
        << QJsonDocument(fromCard).toJson().toStdString();

    ShellCommands commands(*fixture.services, [&window] { return &window; });
    commands.perform(MenuCommand::ExportPlanJson);
    const QJsonObject fromMenu = saveAs(saveDialog(window), folder, QStringLiteral("menu"));
    EXPECT_EQ(fromCard, fromMenu);
}

// A save the file system refuses says why in the window: what failed, where, and the system's
// own words, never a bare "could not be saved".
TEST(PlanExportTest, AFailedSaveNamesThePathAndTheSystemsWords) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    addAnalysedApp(fixture, app);
    MainWindow window(*fixture.services);
    window.show();
    window.session().model().open(app);
    // A folder that is a file: no user, root included, can write under it.
    const QString blocker = fixture.folder.filePath(QStringLiteral("plans"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/plan.json");

    ShellCommands commands(*fixture.services, [&window] { return &window; });
    commands.perform(MenuCommand::ExportPlanJson);
    QFileDialog* dialog = saveDialog(window);
    ASSERT_NE(dialog, nullptr);
    // The user's answer to the dialog, a path its own checks would not let a test type.
    emit dialog->fileSelected(path);
    dialog->close();

    AlertSheet* sheet = nullptr;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((sheet = window.findChild<AlertSheet*>()) != nullptr, 60000);
    }();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("The plan could not be saved"));
    EXPECT_EQ(sheet->message(),
              QStringLiteral("Vantora could not save the plan as %1. The file could not be "
                             "written: Not a directory.")
                  .arg(path));
    EXPECT_FALSE(QFile::exists(path));
    test::saveShots(*sheet, QStringLiteral("plan-export-failure"));
    sheet->close();
}

} // namespace
} // namespace vantora
