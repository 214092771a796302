/*
 * Saves screenshots from a loopback HTTP server into a temporary folder, with scripted panels in
 * place of dialogs, and checks the names, the files written and the errors. The fixture joins the
 * three: a panel answers with a path, the saver rewrites a screenshot's address to its 4000x0w.png
 * form and downloads it, and the test reads the folder, the questions asked and the paths
 * revealed. Server answers are therefore registered under the rewritten path, before the save that
 * needs them. The viewer model tests reuse the same server, folder and panels and add the rules
 * for selecting and for overlapping saves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileWriting.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "ui/competitors/ScreenshotSaver.h"
#include "ui/competitors/ScreenshotViewerModel.h"

namespace vantora {
namespace {

// Takes the path by value, so it is kept in the coroutine's own frame and the task may outlive the
// call that made it.
QCoro::Task<std::optional<QString>> answerPath(std::optional<QString> path) {
    co_return path;
}

// Panels that answer with fixed paths and remember what they were asked.
struct ScriptedPanels : ScreenshotPanels {
    // An optional without a value answers as a panel the user dismissed.
    std::optional<QString> file;
    std::optional<QString> folder;
    // Both kinds of question share one list, told apart by their prefix, so a test that compares
    // the whole list also proves that the other panel was not opened.
    QStringList asked;
    QStringList revealed;

    // Not a coroutine itself: the question is recorded at the call, and just the answer travels
    // through the task.
    QCoro::Task<std::optional<QString>> saveFile(QString proposed, QString) override {
        asked.append(QStringLiteral("file:") + proposed);
        return answerPath(file);
    }
    QCoro::Task<std::optional<QString>> chooseFolder(QString message) override {
        asked.append(QStringLiteral("folder:") + message);
        return answerPath(folder);
    }
    void reveal(const QString& path) override { revealed.append(path); }
};

class ScreenshotSaverTest : public ::testing::Test {
protected:
    ScreenshotSaverTest()
        : saver(scripted) {
        // The fake server speaks plain HTTP, which the saver's client has to be told to accept for
        // this address.
        saver.http().allowPlainHttpToLoopbackFor(server.baseUrl());
        server.answer("GET", "/shots/4000x0w.png", test::FakeAnswer::text(200, "PNGDATA"));
        // The folder panel answers from the start, but the file panel does not: a test that saves
        // a single screenshot sets script.file first.
        script.folder = dir.path();
    }

    // The name is the part of the path that picks the server's answer: shot("shots") ends in
    // /shots/1x2bb.png and is fetched as /shots/4000x0w.png. A name without a registered answer
    // makes a download that fails.
    QString shot(const QString& name) const { return server.url("/" + name + "/1x2bb.png").toString(); }

    QTemporaryDir dir;
    test::FakeHttpServer server;
    // Members are built in the order they are declared, so the panels must stand before the saver
    // that receives them. The saver shares this object, which is how a change a test makes through
    // script reaches its next question.
    std::shared_ptr<ScriptedPanels> scripted = std::make_shared<ScriptedPanels>();
    ScriptedPanels& script = *scripted;
    ScreenshotSaver saver;
};

TEST(ScreenshotSaverRules, NamesAndAddresses) {
    // Refused characters leave no gap behind: runs of spaces shrink to one and the ends are
    // trimmed.
    EXPECT_EQ(ScreenshotSaver::safeName(QStringLiteral("Notes: Daily / Pro?")),
              QStringLiteral("Notes Daily Pro"));
    // The literal is split after \x7f because a hex escape takes in each hex digit that follows,
    // and D is one.
    EXPECT_EQ(ScreenshotSaver::safeName(QStringLiteral("A\tB\nC\x7f" "D")), QStringLiteral("A B C D"));
    // A name made of refused characters alone becomes empty, and the space before the device
    // stays. The position counts from 0 and the number from 1.
    EXPECT_EQ(ScreenshotSaver::fileName(QStringLiteral("/:*"), ScreenshotDevice::iPhone, 0),
              QStringLiteral(" iPhone 01.png"));
    EXPECT_EQ(ScreenshotSaver::fileName(QStringLiteral("Acme"), ScreenshotDevice::iPad, 9),
              QStringLiteral("Acme iPad 10.png"));
    // Two digits are the least width, not a limit: position 99 gives 100.
    EXPECT_EQ(ScreenshotSaver::fileName(QStringLiteral("Acme"), ScreenshotDevice::iPad, 99),
              QStringLiteral("Acme iPad 100.png"));

    struct Case {
        QString address;
        std::optional<QString> full;
        std::optional<QString> thumb;
    };
    // The size is looked for in the last part of the path. The full address ends in .png even for
    // a .jpg, while the thumbnail keeps the extension it finds and leaves an address without one
    // as it is. A last part that is no size, such as Screen1.png, passes through both unchanged.
    const QList<Case> cases = {
        {"https://x.test/a/392x696bb.png", "https://x.test/a/4000x0w.png",
         "https://x.test/a/600x0w.png"},
        {"https://x.test/a/392x696bb.jpg", "https://x.test/a/4000x0w.png",
         "https://x.test/a/600x0w.jpg"},
        {"https://x.test/a/Screen1.png", "https://x.test/a/Screen1.png",
         "https://x.test/a/Screen1.png"},
        {"https://x.test/a/392x696bb", "https://x.test/a/4000x0w.png",
         "https://x.test/a/392x696bb"},
        {"no url at all", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto full = ScreenshotSaver::fullResolutionURL(c.address);
        const auto thumb = ScreenshotSaver::thumbnailURL(c.address, 600);
        EXPECT_EQ(full ? std::optional(full->toString()) : std::nullopt, c.full) << c.address.toStdString();
        EXPECT_EQ(thumb ? std::optional(thumb->toString()) : std::nullopt, c.thumb) << c.address.toStdString();
    }
}

TEST_F(ScreenshotSaverTest, OneScreenshotGoesToTheChosenFile) {
    script.file = dir.filePath(QStringLiteral("one.png"));
    // The position travels with the item, so 2 becomes 03 in the proposed name although this is
    // the one screenshot saved.
    test::runTask(saver.saveItems({{2, shot("shots")}}, QStringLiteral("Acme"),
                                  ScreenshotDevice::iPhone));
    EXPECT_EQ(script.asked, QStringList{QStringLiteral("file:Acme iPhone 03.png")});
    QFile file(*script.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNGDATA"));
    EXPECT_TRUE(script.revealed.isEmpty());
}

// Direction controls would show "Acme<U+202E>gnp.exe" as "Acmeexe.png"; they become spaces like
// the other controls, in the folder's name and the files'.
TEST_F(ScreenshotSaverTest, DirectionControlsNeverReachAName) {
    // The last two are not direction controls but C1 controls, which lie above the ASCII ones
    // tested in NamesAndAddresses.
    for (const char16_t control : {u'\u061c', u'\u200e', u'\u200f', u'\u202a', u'\u202b',
                                   u'\u202c', u'\u202d', u'\u202e', u'\u2066', u'\u2067',
                                   u'\u2068', u'\u2069', u'\u0085', u'\u009b'}) {
        // On failure the control is printed as a number, since the character itself would not
        // show.
        EXPECT_EQ(ScreenshotSaver::safeName(QStringLiteral("Acme") + QChar(control) +
                                            QStringLiteral("gnp")),
                  QStringLiteral("Acme gnp"))
            << int(control);
    }
    // The same address twice still makes two files, because the number comes from the place in the
    // list.
    test::runTask(saver.saveAddresses({shot("shots"), shot("shots")},
                                      QStringLiteral("Acme\u202Egnp.exe"),
                                      ScreenshotDevice::iPhone));
    const QString folder = dir.filePath(QStringLiteral("Acme gnp.exe Screenshots"));
    EXPECT_EQ(script.revealed, QStringList{folder});
    // QDir lists by name, so the order in which the downloads finish does not matter here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("Acme gnp.exe iPhone 01.png"),
                           QStringLiteral("Acme gnp.exe iPhone 02.png")}));
}

TEST_F(ScreenshotSaverTest, SeveralGoIntoANewFolderNeverAnExistingOne) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Acme Screenshots")));
    // A plain file takes a name just as a folder does, so the search has to go past 2 and settle
    // on 3.
    QFile taken(dir.filePath(QStringLiteral("Acme Screenshots 2")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    test::runTask(saver.saveAddresses({shot("shots"), shot("shots")}, QStringLiteral("Acme"),
                                      ScreenshotDevice::iPhone));
    EXPECT_EQ(script.asked,
              QStringList{QStringLiteral("folder:Choose where to save 2 iPhone screenshots of "
                                         "Acme. Vantora puts them in a new folder there.")});
    const QString folder = dir.filePath(QStringLiteral("Acme Screenshots 3"));
    EXPECT_EQ(script.revealed, QStringList{folder});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("Acme iPhone 01.png"), QStringLiteral("Acme iPhone 02.png")}));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Acme Screenshots"))).isEmpty());
}

TEST_F(ScreenshotSaverTest, DismissedPanelsSaveNothing) {
    script.file.reset();
    // The constructor gave this panel an answer, so it has to be taken away for the second save to
    // count as dismissed.
    script.folder.reset();
    test::runTask(saver.saveItems({{0, shot("shots")}}, QStringLiteral("Acme"), ScreenshotDevice::iPhone));
    test::runTask(saver.saveAddresses({shot("shots"), shot("shots")}, QStringLiteral("Acme"),
                                      ScreenshotDevice::iPhone));
    // No request at all shows that the panel is asked before the download starts.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ScreenshotSaverTest, RefusesWhatTheStoreDidNotSendOverTheWeb) {
    server.answer("GET", "/missing/4000x0w.png", test::FakeAnswer::text(404, "no"));
    server.answer("GET", "/empty/4000x0w.png", test::FakeAnswer::text(200, ""));
    // The file exists and has content, so a saver that followed file addresses would succeed here
    // and be reported below.
    const QString local = dir.filePath(QStringLiteral("secret.txt"));
    QFile secret(local);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("private");
    secret.close();
    const QStringList refused = {shot("missing"), shot("empty"),
                                 QUrl::fromLocalFile(local).toString(),
                                 QStringLiteral("data:image/png;base64,AAAA"),
                                 QStringLiteral("qrc:/icons/app.png")};
    for (const QString& address : refused) {
        // Caught by hand rather than with EXPECT_THROW, so the message can be compared too. An
        // exception that is not a ScreenshotDownloadError leaves the loop and fails the test.
        try {
            test::runTask(saver.download(address));
            ADD_FAILURE() << "downloaded " << address.toStdString();
        } catch (const ScreenshotDownloadError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The App Store did not send the screenshot. "
                                                      "Check the connection and try again."));
        }
    }
}

TEST_F(ScreenshotSaverTest, AStalledOrOversizedImageFailsTheSave) {
    // One byte over the limit, the smallest body that must be turned down.
    server.answer("GET", "/big/4000x0w.png",
                  test::FakeAnswer::text(200, QByteArray(ScreenshotSaver::maxImageBytes + 1, 'x')));
    EXPECT_THROW(test::runTask(saver.download(shot("big"))), Error);

    server.answer("GET", "/slow/4000x0w.png", [] {
        auto answer = test::FakeAnswer::text(200, "late");
        answer.delayMs = 5000;
        return answer;
    }());
    // Lowered after the large download, which could otherwise fail by time instead of size. The
    // answer's 5000 ms delay is far beyond it.
    saver.http().setDefaultDeadline(0.2);
    EXPECT_THROW(test::runTask(saver.download(shot("slow"))), Error);
}

// A save that fails, by a download that did not come after others were written or by a disk
// that takes nothing, leaves no folder with part of the set behind and reveals nothing; what
// the user had in the chosen folder stays.
TEST_F(ScreenshotSaverTest, AFailedFolderSaveLeavesNothingHalfWritten) {
    server.answer("GET", "/missing/4000x0w.png", [] {
        // Late, so the others are on the disk before it fails.
        auto answer = test::FakeAnswer::text(404, "no");
        answer.delayMs = 300;
        return answer;
    }());
    QFile mine(dir.filePath(QStringLiteral("mine.txt")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    struct Case {
        const char* name;
        QStringList addresses;
        bool fullDisk;
        QString reason;
    };
    const QList<Case> cases = {
        {"a download fails", {shot("shots"), shot("shots"), shot("missing"), shot("shots")}, false,
         QStringLiteral("The App Store did not send the screenshot. Check the connection and try again.")},
        {"the disk is full", {shot("shots"), shot("shots")}, true,
         QStringLiteral("No space left on device.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the full disk does not reach into another case but
        // still holds while the folder is checked below.
        std::optional<FullDiskForTesting> full;
        if (c.fullDisk) {
            full.emplace(dir.path());
        }
        try {
            test::runTask(saver.saveAddresses(c.addresses, QStringLiteral("Acme"), ScreenshotDevice::iPad));
            ADD_FAILURE() << "the save did not fail";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), c.reason);
        }
        EXPECT_TRUE(script.revealed.isEmpty());
        // Hidden entries are listed as well, so a leftover under a dotted name would be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("mine.txt")});
    }
}

class ScreenshotViewerModelTest : public ScreenshotSaverTest {
protected:
    ScreenshotViewerModelTest()
        : model(scripted) {
        // The model has a saver of its own, which the permission given to the fixture's saver does
        // not cover.
        model.saver().http().allowPlainHttpToLoopbackFor(server.baseUrl());
        gallery.appName = QStringLiteral("Acme");
        // The queries make the addresses differ, as picks are told apart by address, while the
        // path stays the one the server answers.
        gallery.iPhone = {shot("shots"), shot("shots") + "?2", shot("shots") + "?3"};
        gallery.iPad = {shot("shots") + "?pad"};
    }

    ScreenshotViewerModel model;
    ScreenshotViewerModel::Gallery gallery;
};

TEST_F(ScreenshotViewerModelTest, ShowTargetsTheScreenshotAndEndsSelecting) {
    model.setSelecting(true);
    model.toggle(gallery.iPhone.at(0));
    model.show(gallery, ScreenshotDevice::iPad, 0);
    EXPECT_EQ(model.device(), ScreenshotDevice::iPad);
    EXPECT_FALSE(model.selecting());
    EXPECT_TRUE(model.selected().isEmpty());
    ASSERT_TRUE(model.target());
    const QUuid first = model.target()->token;
    // Asking for the same screenshot again gives a new token, so a repeated request can be told
    // from the one before it.
    model.show(gallery, ScreenshotDevice::iPad, 0);
    EXPECT_NE(model.target()->token, first);
    // Position 3 is past the end of three screenshots: the device and images still change, but
    // there is no target.
    model.show(gallery, ScreenshotDevice::iPhone, 3);
    EXPECT_FALSE(model.target());
    EXPECT_EQ(model.images(), gallery.iPhone);
}

TEST_F(ScreenshotViewerModelTest, SavingTheSelectionNumbersByPositionAndEndsSelecting) {
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    model.setSelecting(true);
    // The picks at positions 0 and 2 become 01 and 03, not 01 and 02: the number follows the
    // gallery, not the selection.
    model.toggle(gallery.iPhone.at(0));
    model.toggle(gallery.iPhone.at(2));
    test::runTask(model.saveSelected());
    const QDir folder(dir.filePath(QStringLiteral("Acme Screenshots")));
    EXPECT_EQ(folder.entryList(QDir::Files),
              (QStringList{QStringLiteral("Acme iPhone 01.png"), QStringLiteral("Acme iPhone 03.png")}));
    EXPECT_FALSE(model.selecting());
    EXPECT_FALSE(model.saving());
    EXPECT_FALSE(model.saveError());
}

TEST_F(ScreenshotViewerModelTest, AFailedSaveKeepsThePicksAndTellsWhy) {
    // The server has no answer under this name, so both downloads fail.
    gallery.iPhone = {shot("nothing"), shot("nothing") + "?2"};
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    model.setSelecting(true);
    model.toggle(gallery.iPhone.at(0));
    model.toggle(gallery.iPhone.at(1));
    test::runTask(model.saveSelected());
    EXPECT_TRUE(model.selecting());
    EXPECT_EQ(model.selected().size(), 2);
    EXPECT_EQ(model.saveError(), QStringLiteral("The App Store did not send the screenshot. "
                                                "Check the connection and try again."));
}

TEST_F(ScreenshotViewerModelTest, OneSaveAtATime) {
    server.answer("GET", "/slow/4000x0w.png", [] {
        auto answer = test::FakeAnswer::text(200, "late");
        answer.delayMs = 300;
        return answer;
    }());
    script.file = dir.filePath(QStringLiteral("a.png"));
    gallery.iPhone = {shot("slow")};
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    // The task is held without being waited for. It has already run up to its first suspension, so
    // saving is set when the call returns.
    auto first = model.saveOne(gallery.iPhone.at(0));
    EXPECT_TRUE(model.saving());
    // This second save ends while the first is still waiting, and it must not clear the saving
    // flag on its way out.
    test::runTask(model.saveAll());
    EXPECT_TRUE(model.saving());
    test::runTask(std::move(first));
    EXPECT_FALSE(model.saving());
    // The single request belongs to the first save, so the second never reached the server.
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace vantora
