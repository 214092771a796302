#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QBackingStore>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "PublishFixture.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PublishLogStore.h"
#include "support/Latch.h"
#include "support/ui/Child.h"
#include "support/ui/RefreshCount.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Chip.h"
#include "ui/domain/LocalePicker.h"
#include "ui/domain/LocaleRow.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/publish/AIDraftsSection.h"
#include "ui/publish/CreateVersionSheet.h"
#include "ui/publish/DraftEditSheet.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/publish/MetadataOptionsList.h"
#include "ui/publish/MissingAppSheet.h"
#include "ui/publish/OptionsPresenter.h"
#include "ui/publish/PresentedOptionsSheet.h"
#include "publish/PlanExporter.h"
#include "ui/publish/PublishCard.h"
#include "ui/shell/PlanExportDialog.h"
#include "ui/publish/PublishReviewPresenter.h"
#include "ui/publish/PublishReviewSheet.h"
#include "ui/publish/ReviewLocaleCard.h"
#include "ui/shell/ScreenFactory.h"

namespace vantora::test {
namespace {

PillButton* screensWriteButton(const PublishReviewSheet& sheet) {
    return sheet.findChild<PillButton*>(QStringLiteral("writeButton"));
}

QStringList screensStatusTexts(const QWidget& widget) {
    QStringList texts;
    for (const StatusLine* line : widget.findChildren<StatusLine*>()) {
        if (line->isVisibleTo(&widget)) {
            texts.append(line->text());
        }
    }
    return texts;
}

// The titles assistive technology announces as headings.
QStringList screensHeadings(const QWidget& widget) {
    QStringList names;
    for (QLabel* label : widget.findChildren<QLabel*>()) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
        if (spoken && spoken->role() == QAccessible::Heading) {
            names.append(spoken->text(QAccessible::Name));
        }
    }
    return names;
}

class ReviewSheetTest : public PublishFixture {
protected:
    // A Plan review's sheet on screen once its first reading offers Write, or as it stands
    // when that never comes.
    std::unique_ptr<PublishReviewSheet> readSheet() {
        auto sheet = std::make_unique<PublishReviewSheet>(makeModel(planRequest()).release());
        sheet->show();
        waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); });
        QApplication::processEvents();
        return sheet;
    }

    // Waits for App Store Connect to have read the texts on screen; whether it did.
    static bool readAsShown(const PublishReviewSheet& sheet) {
        return waitForPublish([&] {
            return !sheet.model().loading() &&
                   sheet.model().previewedChanges() == sheet.model().changes();
        });
    }
};

TEST_F(ReviewSheetTest, WalksFromReviewThroughAPartialWriteToItsOutcome) {
    refuseGerman();
    auto* sheet = new PublishReviewSheet(makeModel(planRequest(PublishSource::mcp)).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
    EXPECT_EQ(screensWriteButton(*sheet)->text(), "Write 2 Locales to App Store Connect");
    ASSERT_NE(sheet->card("de-DE"), nullptr);
    EXPECT_EQ(sheet->card("de-DE")->editor(MetadataField::keywords)->text(), "ebbe,flut,meer");
    QApplication::processEvents();
    saveShots(*sheet, "publish-review-editing");

    screensWriteButton(*sheet)->click();
    // The spinner stands in for the title until the outcome is in.
    EXPECT_TRUE(test::child<MiniSpinner>(sheet, QStringLiteral("writeSpinner"))->isVisible());
    EXPECT_TRUE(screensWriteButton(*sheet)->text().isEmpty());
    EXPECT_FALSE(screensWriteButton(*sheet)->isEnabled());
    ASSERT_TRUE(waitForPublish([&] { return sheet->model().result().has_value(); }));
    QApplication::processEvents();
    const QStringList lines = screensStatusTexts(*sheet);
    EXPECT_TRUE(lines.contains("Some locales were written and others were not. Nothing was retried."));
    EXPECT_TRUE(lines.contains("en-US: Keyword field written."));
    EXPECT_EQ(lines.filter(QRegularExpression("^de-DE: ")).size(), 1);
    EXPECT_FALSE(screensWriteButton(*sheet)->isVisible());
    EXPECT_EQ(log.entries("9").size(), 1);
    saveShots(*sheet, "publish-review-result");
}

// While the opening read is out the sheet shows its progress alone; the locales' cards are made
// hidden once it is on screen, or a frame and a few turns later while it waits to be shown, and
// the read's answer shows those same cards.
TEST_F(ReviewSheetTest, TheLocaleCardsAreMadeWhileTheOpeningReadIsOutAndShownByItsAnswer) {
    for (const bool shownAtOnce : {true, false}) {
        SCOPED_TRACE(shownAtOnce ? "shown at once" : "waiting to be shown");
        const auto released = std::make_shared<Latch>();
        server.hold("GET", "/v1/apps/9/appStoreVersions", released);
        auto sheet = std::make_unique<PublishReviewSheet>(makeModel(planRequest()).release());
        const auto bothMade = [&] { return sheet->findChildren<ReviewLocaleCard*>().size() == 2; };
        if (shownAtOnce) {
            sheet->show();
            ASSERT_TRUE(waitForPublish(bothMade));
        } else {
            // A frame and then turns, well before the wait for a first paint looks again (a
            // second): a sheet not on screen would otherwise be given its cards only then. The
            // frame's timer may fire a millisecond past it, so the turns are not counted.
            ASSERT_TRUE(QTest::qWaitFor(bothMade, 30 * PublishReviewSheet::prepareAfterMs))
                << "the cards were not made while the sheet waited";
            EXPECT_FALSE(sheet->isVisible());
            sheet->show();
        }
        EXPECT_TRUE(sheet->model().loading()) << "the read answered before the cards were made";
        QList<QPointer<ReviewLocaleCard>> made;
        for (ReviewLocaleCard* card : sheet->findChildren<ReviewLocaleCard*>()) {
            EXPECT_FALSE(card->isVisibleTo(sheet.get())) << "a card showed before the read answered";
            made.append(card);
        }
        EXPECT_EQ(sheet->card("en-US"), nullptr);
        released->countDown();
        ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
        for (const char* locale : {"en-US", "de-DE"}) {
            ReviewLocaleCard* card = sheet->card(locale);
            ASSERT_NE(card, nullptr) << locale;
            EXPECT_TRUE(made.contains(card)) << locale << " was made again as the read answered";
            EXPECT_TRUE(card->isVisible()) << locale;
        }
    }
}

// A sheet takes away the focus it handed itself as it opened; a field the user clicked into in
// those first moments keeps it, so what they type next is not lost.
TEST_F(ReviewSheetTest, AFieldClickedAsASheetOpensKeepsTheFocus) {
    const PlanDraft draft = addDraft(QStringLiteral("moon,sea"));
    const auto holds = [](const QWidget& sheet, const QWidget* field) {
        const QWidget* focused = sheet.focusWidget();
        return focused != nullptr && (focused == field || field->isAncestorOf(focused));
    };
    DraftEditSheet clicked(drafts, draft, app);
    clicked.show();
    GrowingFieldEditor* field = clicked.editor(MetadataField::keywords);
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    ASSERT_TRUE(holds(clicked, field)) << "the click gave the field no focus";
    // A second sheet opened after it, whose field is handed the focus without a press, tells
    // when the first one's moment has passed too.
    DraftEditSheet handed(drafts, draft, app);
    handed.show();
    GrowingFieldEditor* other = handed.editor(MetadataField::keywords);
    other->setFocus();
    ASSERT_TRUE(holds(handed, other));
    ASSERT_TRUE(waitForPublish([&] { return !holds(handed, other); }));
    EXPECT_TRUE(holds(clicked, field)) << "the clicked field lost the focus";
}

LocaleRow* screensPickerRow(LocalePicker& picker, const QString& code) {
    for (LocaleRow* row : picker.rows()) {
        if (row->code() == code) {
            return row;
        }
    }
    return nullptr;
}

TEST_F(ReviewSheetTest, TheLocalePickerChoosesTheLocalesAndAsksBeforeAnalysing) {
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
    LocalePicker* picker = sheet->localePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selection(), QSet<QString>({"en-US", "de-DE"}));
    LocaleRow* english = screensPickerRow(*picker, "en-US");
    LocaleRow* german = screensPickerRow(*picker, "de-DE");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    english->checkBox()->click();
    EXPECT_TRUE(sheet->model().locales().contains("en-US")) << "the Plan's own locale stays";

    german->checkBox()->click();
    EXPECT_EQ(sheet->model().locales(), QSet<QString>({"en-US"}));
    EXPECT_EQ(sheet->card("de-DE"), nullptr);
    ASSERT_TRUE(waitForPublish([&] {
        return screensWriteButton(*sheet)->isEnabled() &&
               screensWriteButton(*sheet)->text() == "Write 1 Locale to App Store Connect";
    }));

    sheet->model().requestFetch({"fr-FR", "ja"});
    AlertSheet* confirm = sheet->fetchConfirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), "Find keywords in France and Japan?");
    QStringList buttons;
    for (QAbstractButton* button : confirm->buttons()) {
        buttons.append(button->text());
    }
    EXPECT_EQ(buttons, QStringList({"Cancel", "Find Keywords in 2 Storefronts"}));
    EXPECT_EQ(confirm->defaultButton()->text(), "Find Keywords in 2 Storefronts");
    saveShots(*confirm, "publish-find-keywords-confirmation");
    confirm->reject();
    EXPECT_FALSE(sheet->model().pendingFetch().has_value());
}

TEST_F(ReviewSheetTest, ADraftReviewCannotBeEditedAndShowsWhereItCameFrom) {
    auto* sheet = new PublishReviewSheet(
        makeModel(draftRequest(addDraft(QStringLiteral("tide, chart")))).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return !sheet->statusText().isEmpty(); }));
    EXPECT_EQ(sheet->statusText(), "Fix the problems marked above.");
    EXPECT_FALSE(sheet->card("en-US")->editor(MetadataField::subtitle)->isEnabled());
    EXPECT_FALSE(screensWriteButton(*sheet)->isEnabled());
    EXPECT_TRUE(screensHeadings(*sheet).contains(QStringLiteral("Publish the draft")))
        << screensHeadings(*sheet).join(u'|').toStdString();
    QApplication::processEvents();
    saveShots(*sheet, "publish-review-draft");
}

TEST_F(ReviewSheetTest, CreatingAVersionReadsAgainAndRefusalsAreShown) {
    account.versions({{"1", "1.0", "READY_FOR_SALE", "2026-01-01T00:00:00Z"}});
    server.answer("POST", "/v1/appStoreVersions",
                  FakeAnswer::json(409, R"({"errors":[{"status":"409","detail":"Busy."}]})"));
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return sheet->findChild<CreateVersionSheet*>() != nullptr; }));
    CreateVersionSheet* create = sheet->findChild<CreateVersionSheet*>();
    EXPECT_EQ(test::child<PillButton>(create, QStringLiteral("createButton"))->text(),
              "Create 1.0.1");
    saveShots(*create, "publish-create-version");
    create->submit();
    ASSERT_TRUE(waitForPublish([&] { return !create->errorText().isEmpty(); }));
    EXPECT_TRUE(create->errorText().startsWith("App Store Connect refused it: "));
}

// The version rows are the buttons of one choice: a click, Space or Return on a row chooses it,
// and the group keeps one row chosen.
TEST(CreateVersionSheetTest, EachRowIsAButtonOfOneChoice) {
    using Choice = CreateVersionSheet::Choice;
    QWidget window;
    window.show();
    auto* sheet = new CreateVersionSheet(QStringLiteral("Tidewell"), QStringLiteral("1.0"), &window);
    const std::unique_ptr<CreateVersionSheet> owner(sheet);
    sheet->open();
    QHash<int, QAbstractButton*> rows;
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
        if (button->property("choice").isValid()) {
            rows.insert(button->property("choice").toInt(), button);
        }
    }
    ASSERT_EQ(rows.size(), 3);
    ASSERT_NE(rows.value(int(Choice::patch))->group(), nullptr);
    EXPECT_TRUE(rows.value(int(Choice::patch))->group()->exclusive());
    struct Case {
        Choice choice;
        int key;
    } cases[] = {
        {Choice::minor, 0}, {Choice::custom, Qt::Key_Space}, {Choice::patch, Qt::Key_Return},
        {Choice::minor, Qt::Key_Space}, {Choice::custom, 0},
    };
    for (const Case& c : cases) {
        QAbstractButton* row = rows.value(int(c.choice));
        if (c.key == 0) {
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, 8));
        } else {
            row->setFocus();
            QTest::keyClick(row, static_cast<Qt::Key>(c.key));
        }
        EXPECT_EQ(sheet->choice(), c.choice) << int(c.choice) << " " << c.key;
        EXPECT_EQ(row->group()->checkedButton(), row);
    }
    sheet->reject();
}

// Focus given to the Other field in the first moments after opening chooses nothing; once the
// sheet has settled, reaching the field by Tab chooses Other. While a version is made the Create
// button shows a spinner in place of its title.
TEST(CreateVersionSheetTest, TheFieldChoosesOtherOnceSettledAndCreatingShowsASpinner) {
    using Choice = CreateVersionSheet::Choice;
    QWidget window;
    window.show();
    auto* sheet = new CreateVersionSheet(QStringLiteral("Tidewell"), QStringLiteral("1.7"), &window);
    const std::unique_ptr<CreateVersionSheet> owner(sheet);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* field = sheet->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    EXPECT_EQ(sheet->choice(), Choice::patch);
    // The opening wait takes the early focus away again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }));
    EXPECT_EQ(sheet->choice(), Choice::patch);
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(sheet->choice(), Choice::custom);
    sheet->select(Choice::patch);
    EXPECT_FALSE(field->hasFocus());

    auto* create = test::child<PillButton>(sheet, QStringLiteral("createButton"));
    auto* spinner = test::child<MiniSpinner>(sheet, QStringLiteral("createSpinner"));
    EXPECT_EQ(create->text(), "Create 1.7.1");
    EXPECT_FALSE(spinner->isVisibleTo(sheet));
    sheet->submit();
    EXPECT_TRUE(create->text().isEmpty());
    EXPECT_TRUE(spinner->isVisibleTo(sheet));
    EXPECT_FALSE(create->isEnabled());
    sheet->finishCreating(QStringLiteral("Busy."));
    EXPECT_EQ(create->text(), "Create 1.7.1");
    EXPECT_FALSE(spinner->isVisibleTo(sheet));
    EXPECT_EQ(sheet->errorText(), "Busy.");
    sheet->reject();
}

// The create sheet may be closed while App Store Connect makes its version: the answer then
// reaches the review alone, which reads again, and the closed sheet is left untouched.
TEST_F(ReviewSheetTest, ClosingTheCreateSheetWhileItsVersionIsMadeLeavesItAlone) {
    account.versions({{"1", "1.0", "READY_FOR_SALE", "2026-01-01T00:00:00Z"}});
    // Shared with the server's thread, which may still wait on it when a failed test ends.
    const auto made = std::make_shared<Latch>();
    server.handle("POST", "/v1/appStoreVersions", [made](const ReceivedRequest&) {
        made->wait();
        return FakeAnswer::json(201, R"({"data":{"type":"appStoreVersions","id":"3"}})");
    });
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return sheet->findChild<CreateVersionSheet*>() != nullptr; }));
    const QPointer<CreateVersionSheet> create = sheet->findChild<CreateVersionSheet*>();
    create->submit();
    ASSERT_TRUE(waitForPublish(
        [&] { return !server.requests("POST", "/v1/appStoreVersions").isEmpty(); }));

    create->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(create.isNull());
    const qsizetype before = server.requests().size();
    made->countDown();
    // The review reads again once the version is made; its read done, the request is over.
    ASSERT_TRUE(waitForPublish([&] { return server.requests().size() > before; }));
    ASSERT_TRUE(waitForPublish([&] { return !sheet->model().loading(); }));
    EXPECT_EQ(sheet->findChild<CreateVersionSheet*>(), nullptr);
    EXPECT_FALSE(sheet->model().showCreateVersion());
}

// Typing in a field updates that field's counter and findings in place: neither the sheet nor a
// card is drawn again, and the cards stay the same widgets, so each keystroke costs the same
// however long the text grows.
TEST_F(ReviewSheetTest, TypingUpdatesItsFieldInPlaceWithoutRedrawingTheSheetOrItsCards) {
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
    QApplication::processEvents();
    const QPointer<ReviewLocaleCard> english = sheet->card("en-US");
    const QPointer<ReviewLocaleCard> german = sheet->card("de-DE");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    GrowingFieldEditor* title = english->editor(MetadataField::name);
    title->setFocus();
    title->moveCursor(QTextCursor::End);

    RefreshCount refreshes;
    // The title runs past its limit of 30 on the way: its finding appears once, then only its
    // count moves.
    QTest::keyClicks(title, QString(40, u'w'));
    const QStringList redrawn = refreshes.views();
    EXPECT_TRUE(redrawn.filter(QStringLiteral("PublishReviewSheet")).isEmpty())
        << redrawn.join(u' ').toStdString();
    EXPECT_FALSE(redrawn.contains(QStringLiteral("vantora::ReviewLocaleCard en-US")));
    EXPECT_FALSE(redrawn.contains(QStringLiteral("vantora::ReviewLocaleCard de-DE")));
    EXPECT_EQ(redrawn.filter(QStringLiteral("issues")).size(), 1)
        << redrawn.join(u' ').toStdString();
    EXPECT_EQ(sheet->card("en-US"), english.data());
    EXPECT_EQ(sheet->card("de-DE"), german.data());

    // What an edit changes is on screen all the same: the count, the finding, and Write off
    // until the new texts are read.
    const QString typed = QStringLiteral("Tidewell") + QString(40, u'w');
    EXPECT_EQ(sheet->model().fieldText("en-US", MetadataField::name), typed);
    const auto* counter = english->findChildren<CharacterCounter*>().value(0);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), characterCounterText(48, 30));
    EXPECT_EQ(screensStatusTexts(*english)
                  .filter(QStringLiteral("Title has 48 characters; the limit is 30."))
                  .size(),
              1)
        << screensStatusTexts(*english).join(u'\n').toStdString();
    EXPECT_FALSE(screensWriteButton(*sheet)->isEnabled());
    ASSERT_TRUE(waitForPublish([&] {
        return !sheet->model().loading() &&
               sheet->model().previewedChanges() == sheet->model().changes();
    }));
}

// A changed keyword field lists, under its live line, the words it adds and the live words it
// drops; a change of letter case alone lists neither.
TEST_F(ReviewSheetTest, AChangedKeywordFieldListsTheWordsItAddsAndDrops) {
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
    ReviewLocaleCard* english = sheet->card("en-US");
    ASSERT_NE(english, nullptr);
    const auto words = [english](const QString& label) {
        QStringList found;
        for (QLabel* title : english->findChildren<QLabel*>()) {
            if (title->text() != label || !title->isVisibleTo(english)) {
                continue;
            }
            for (const Chip* chip : title->parentWidget()->findChildren<Chip*>()) {
                found.append(chip->look().text);
            }
        }
        return found;
    };
    struct Case {
        QString keywords;
        QStringList adds;
        QStringList drops;
    } cases[] = {
        {"moon,sea,harbor", {"harbor"}, {}},
        {"Moon,Sea", {}, {}},
        {"harbor,surf", {"harbor", "surf"}, {"moon", "sea"}},
    };
    for (const Case& c : cases) {
        sheet->model().setFieldText("en-US", MetadataField::keywords, c.keywords);
        // A preview that lands meanwhile builds the card's lines again at its next turn.
        waitForPublish([&] { return words("Adds") == c.adds && words("Drops") == c.drops; });
        EXPECT_EQ(words("Adds"), c.adds) << c.keywords.toStdString();
        EXPECT_EQ(words("Drops"), c.drops) << c.keywords.toStdString();
    }
    ASSERT_TRUE(waitForPublish([&] {
        return !sheet->model().loading() &&
               sheet->model().previewedChanges() == sheet->model().changes();
    }));
    sheet->card("en-US")->editor(MetadataField::keywords)->setFocus();
    saveShots(*sheet, "publish-review-keyword-changes");
}

// Each key typed into the keyword field moves what the card shows with it: the count, the words
// it adds (the word being typed among them, the chip of a word already there kept as it was) and
// the finding of a field past its limit, whose count follows the key.
TEST_F(ReviewSheetTest, EachKeyInTheKeywordFieldMovesItsCountWordsAndFindingWithIt) {
    const std::unique_ptr<PublishReviewSheet> owner = readSheet();
    PublishReviewSheet* sheet = owner.get();
    ASSERT_TRUE(screensWriteButton(*sheet)->isEnabled());
    ReviewLocaleCard* english = sheet->card("en-US");
    ASSERT_NE(english, nullptr);
    GrowingFieldEditor* keywords = english->editor(MetadataField::keywords);
    const auto added = [english] {
        for (QLabel* title : english->findChildren<QLabel*>()) {
            if (title->text() == QLatin1String("Adds") && title->isVisibleTo(english)) {
                return title->parentWidget()->findChildren<Chip*>();
            }
        }
        return QList<Chip*>();
    };
    const auto texts = [](const QList<Chip*>& chips) {
        QStringList words;
        for (const Chip* chip : chips) {
            words.append(chip->isVisibleTo(chip->window()) ? chip->look().text : QString());
        }
        return words;
    };
    const auto counter = [english] {
        // The keyword row's counter is the card's last.
        return english->findChildren<CharacterCounter*>().value(2);
    };
    ASSERT_EQ(texts(added()), QStringList({"harbor"}));
    const QPointer<Chip> harbor = added().value(0);
    keywords->setFocus();
    keywords->moveCursor(QTextCursor::End);

    struct Key {
        QChar key;
        QStringList adds;
    };
    const Key keys[] = {
        {u',', {"harbor"}},        {u'r', {"harbor", "r"}},       {u'e', {"harbor", "re"}},
        {u'e', {"harbor", "ree"}}, {u'f', {"harbor", "reef"}},    {u',', {"harbor", "reef"}},
        {u'k', {"harbor", "reef", "k"}},
    };
    QString typed = QStringLiteral("moon,sea,harbor");
    for (const Key& key : keys) {
        QTest::keyClick(keywords, key.key.toLatin1());
        typed += key.key;
        EXPECT_EQ(keywords->text(), typed);
        EXPECT_EQ(texts(added()), key.adds) << typed.toStdString();
        ASSERT_NE(counter(), nullptr);
        EXPECT_EQ(counter()->text(), characterCounterText(typed.size(), 100));
    }
    QTest::keyClick(keywords, Qt::Key_Backspace);
    QTest::keyClick(keywords, Qt::Key_Backspace);
    EXPECT_EQ(texts(added()), QStringList({"harbor", "reef"}));
    EXPECT_EQ(counter()->text(), characterCounterText(typed.size() - 2, 100));
    EXPECT_EQ(added().value(0), harbor.data()) << "the chip of a word already shown is kept";

    // A word typed twice adds its finding; the rows shown before stay the rows they were.
    const auto findingLine = [english](const QString& word) -> StatusLine* {
        for (StatusLine* line : english->findChildren<StatusLine*>()) {
            if (line->isVisibleTo(english) && line->text().contains(u'“' + word + u'”')) {
                return line;
            }
        }
        return nullptr;
    };
    QTest::keyClicks(keywords, QStringLiteral(",moon"));
    ASSERT_NE(findingLine(QStringLiteral("moon")), nullptr)
        << screensStatusTexts(*english).join(u'\n').toStdString();
    EXPECT_EQ(findingLine(QStringLiteral("reef")), nullptr);
    QList<QPointer<StatusLine>> before;
    for (StatusLine* line : english->findChildren<StatusLine*>()) {
        if (line->isVisibleTo(english)) {
            before.append(line);
        }
    }
    QTest::keyClicks(keywords, QStringLiteral(",reef"));
    EXPECT_NE(findingLine(QStringLiteral("moon")), nullptr);
    EXPECT_NE(findingLine(QStringLiteral("reef")), nullptr)
        << screensStatusTexts(*english).join(u'\n').toStdString();
    for (const QPointer<StatusLine>& line : before) {
        EXPECT_TRUE(line && line->isVisibleTo(english)) << "a row shown before was made again";
    }
    // A kept row's repair mends the finding it shows now.
    PillButton* removeReef = nullptr;
    for (PillButton* button : english->findChildren<PillButton*>()) {
        if (button->isVisibleTo(english) && button->text() == QStringLiteral("Remove “reef”")) {
            removeReef = button;
        }
    }
    ASSERT_NE(removeReef, nullptr);
    const QPointer<StatusLine> reefLine = findingLine(QStringLiteral("reef"));
    removeReef->click();
    EXPECT_EQ(findingLine(QStringLiteral("reef")), nullptr);
    EXPECT_NE(findingLine(QStringLiteral("moon")), nullptr);
    EXPECT_EQ(keywords->text().count(QStringLiteral("reef")), 1) << keywords->text().toStdString();
    EXPECT_EQ(keywords->text().count(QStringLiteral("moon")), 2) << keywords->text().toStdString();
    // A finding that comes back, as a typed comma's empty word does at every word, is shown in
    // the row its kind had, not in one made again.
    QApplication::processEvents();
    keywords->moveCursor(QTextCursor::End);
    QTest::keyClicks(keywords, QStringLiteral(",reef"));
    ASSERT_NE(findingLine(QStringLiteral("reef")), nullptr)
        << screensStatusTexts(*english).join(u'\n').toStdString();
    EXPECT_EQ(findingLine(QStringLiteral("reef")), reefLine.data());

    // Past the limit the finding counts each key.
    typed = QStringLiteral("moon,sea,harbor,") + QString(84, u'w');
    sheet->model().setFieldText("en-US", MetadataField::keywords, typed);
    keywords->moveCursor(QTextCursor::End);
    for (int length = 101; length <= 103; ++length) {
        QTest::keyClick(keywords, 'w');
        const QString finding = QStringLiteral("has %1 characters; the limit is 100").arg(length);
        EXPECT_EQ(screensStatusTexts(*english).filter(finding).size(), 1)
            << length << ": " << screensStatusTexts(*english).join(u'\n').toStdString();
        EXPECT_EQ(counter()->text(), characterCounterText(length, 100));
    }
    ASSERT_TRUE(waitForPublish([&] {
        return !sheet->model().loading() &&
               sheet->model().previewedChanges() == sheet->model().changes();
    }));
}

// Words the keyword field adds wrap into lines inside the card, and the card's size hint stays as
// wide as it was: a hint as wide as every word on one line had the sheet measure each of its
// wrapped lines again at a new width at every key.
TEST_F(ReviewSheetTest, ManyAddedWordsWrapInsideTheCardAndLeaveItsHintAsItWas) {
    const std::unique_ptr<PublishReviewSheet> owner = readSheet();
    PublishReviewSheet* sheet = owner.get();
    ReviewLocaleCard* english = sheet->card("en-US");
    ASSERT_NE(english, nullptr);
    const auto fieldOf = [](int words) {
        QStringList field{QStringLiteral("moon"), QStringLiteral("sea")};
        for (int word = 0; word < words; ++word) {
            field.append(QStringLiteral("reef%1").arg(word));
        }
        return field.join(u',');
    };
    sheet->model().setFieldText("en-US", MetadataField::keywords, fieldOf(2));
    QApplication::processEvents();
    const int hinted = english->sizeHint().width();
    // Within the field's limit, so that no finding's line comes to widen the hint.
    sheet->model().setFieldText("en-US", MetadataField::keywords, fieldOf(12));
    QApplication::processEvents();
    EXPECT_EQ(english->sizeHint().width(), hinted);
    int chips = 0;
    for (const Chip* chip : english->findChildren<Chip*>()) {
        if (chip->isVisibleTo(english) && chip->look().text.startsWith(u"reef")) {
            ++chips;
            const QRect inCard(chip->mapTo(english, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(english->rect().contains(inCard)) << chip->look().text.toStdString();
        }
    }
    EXPECT_EQ(chips, 12);
    ASSERT_TRUE(readAsShown(*sheet));
}

// A subtitle past its limit offers the Plan's subtitles that pass with the title: an edit of the
// title checks them again, and keys in the keyword field leave the offer as it was.
TEST_F(ReviewSheetTest, TheSubtitlesOfferedFollowTheTitleAndNotTheKeywordField) {
    const std::unique_ptr<PublishReviewSheet> owner = readSheet();
    PublishReviewSheet* sheet = owner.get();
    ReviewLocaleCard* english = sheet->card("en-US");
    ASSERT_NE(english, nullptr);
    // Each finding about the subtitle offers them.
    const auto offered = [english] {
        QStringList ideas;
        for (const PillButton* button : english->findChildren<PillButton*>()) {
            if (button->isVisibleTo(english) && button->toolTip().startsWith(u"Use this subtitle")) {
                ideas.append(button->text());
            }
        }
        ideas.removeDuplicates();
        return ideas;
    };
    sheet->model().setFieldText("en-US", MetadataField::subtitle,
                                QStringLiteral("Tides and charts for every harbor near you"));
    EXPECT_EQ(offered(), QStringList({"Tide charts", "Harbor tides"}));
    // A subtitle repeating a word of the title fails the rules with it.
    sheet->model().setFieldText("en-US", MetadataField::name, QStringLiteral("Harbor Tidewell"));
    EXPECT_EQ(offered(), QStringList({"Tide charts"}));
    GrowingFieldEditor* keywords = english->editor(MetadataField::keywords);
    keywords->setFocus();
    keywords->moveCursor(QTextCursor::End);
    QTest::keyClicks(keywords, QStringLiteral(",reef"));
    EXPECT_EQ(offered(), QStringList({"Tide charts"}));
    sheet->model().setFieldText("en-US", MetadataField::name, QStringLiteral("Tidewell"));
    EXPECT_EQ(offered(), QStringList({"Tide charts", "Harbor tides"}));
    ASSERT_TRUE(readAsShown(*sheet));
}

// A finding about a field the user is changing blocks the write, and says so at each key: it
// never reads as one about a field already live while the texts wait to be read again, and reads
// the same once they are.
TEST_F(ReviewSheetTest, AFindingInATypedFieldBlocksTheWriteAtEachKey) {
    const std::unique_ptr<PublishReviewSheet> owner = readSheet();
    PublishReviewSheet* sheet = owner.get();
    ASSERT_TRUE(screensWriteButton(*sheet)->isEnabled());
    ReviewLocaleCard* english = sheet->card("en-US");
    ASSERT_NE(english, nullptr);
    struct Case {
        MetadataField field;
        QString keys;
        // How the finding the last key brings begins.
        QString finding;
    } cases[] = {
        // The title is live as it is until the keys change it.
        {MetadataField::name, QString(25, u'w'),
         QStringLiteral("Title: Title has 33 characters; the limit is 30.")},
        {MetadataField::keywords, QStringLiteral(",sea"), QStringLiteral("Keyword field: ")},
        {MetadataField::subtitle, QStringLiteral(" moon"), QStringLiteral("Keyword field: ")},
    };
    for (const Case& c : cases) {
        GrowingFieldEditor* editor = english->editor(c.field);
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        for (const QChar key : c.keys) {
            QTest::keyClick(editor, key.toLatin1());
            const QStringList shown = screensStatusTexts(*english);
            EXPECT_TRUE(shown.filter(QStringLiteral("already live")).isEmpty())
                << editor->text().toStdString() << ":\n"
                << shown.join(u'\n').toStdString();
        }
        const QStringList typed = screensStatusTexts(*english);
        EXPECT_TRUE(std::any_of(typed.cbegin(), typed.cend(), [&c](const QString& line) {
            return line.startsWith(c.finding);
        })) << typed.join(u'\n').toStdString();
        ASSERT_TRUE(waitForPublish([&] {
            return !sheet->model().loading() &&
                   sheet->model().previewedChanges() == sheet->model().changes();
        }));
        QApplication::processEvents();
        EXPECT_EQ(screensStatusTexts(*english), typed) << "read again";
        EXPECT_FALSE(screensWriteButton(*sheet)->isEnabled());
    }
    // The findings are shown in the shot, under the fields.
    if (auto* scroll = sheet->findChild<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    saveShots(*sheet, "publish-review-typed-findings");
}

// A title of one unbroken word thousands of characters long wraps and ends in an ellipsis where
// it is quoted: every control keeps inside the sheet's width, the lede, Retry and the counters
// with them.
TEST_F(ReviewSheetTest, AnUnbrokenThreeThousandCharacterTitleKeepsEveryControlInsideTheSheet) {
    auto* sheet = new PublishReviewSheet(makeModel(planRequest()).release());
    const std::unique_ptr<PublishReviewSheet> owner(sheet);
    sheet->show();
    ASSERT_TRUE(waitForPublish([&] { return screensWriteButton(*sheet)->isEnabled(); }));
    const QString title(3000, u'W');
    sheet->card("en-US")->editor(MetadataField::name)->setFocus();
    sheet->model().setFieldText("en-US", MetadataField::name, title);
    ASSERT_TRUE(waitForPublish([&] {
        return !sheet->model().loading() &&
               sheet->model().previewedChanges() == sheet->model().changes();
    }));
    QApplication::processEvents();
    EXPECT_EQ(sheet->card("en-US")->editor(MetadataField::name)->text(), title);
    for (const QWidget* widget : sheet->findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        const QRect place(widget->mapTo(sheet, QPoint(0, 0)), widget->size());
        EXPECT_GE(place.left(), 0) << widget->metaObject()->className();
        EXPECT_LE(place.right(), sheet->width() - 1)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    saveShots(*sheet, "publish-review-unbroken-title");
}

class PresenterTest : public PublishFixture {
protected:
    PresenterTest() {
        services.store().mainContext().insert(app);
    }

    AppServices services{ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>()};
    QWidget first;
    QWidget second;
    WindowModel firstModel;
    WindowModel secondModel;

    ScreenContext context(WindowModel& model) { return {services, model, ScreenFactory::parts()}; }
};

TEST_F(PresenterTest, EveryWindowShowsTheReviewAndClosingOneClosesAll) {
    auto* one = new PublishReviewPresenter(context(firstModel), &first);
    auto* two = new PublishReviewPresenter(context(secondModel), &second);
    ReviewRequest request = planRequest(PublishSource::mcp);
    request.storefront = "de";
    services.publishCenter().setReviewRequest(request);
    ASSERT_NE(one->sheet(), nullptr);
    ASSERT_NE(two->sheet(), nullptr);
    EXPECT_EQ(firstModel.selectedApp(), app);
    EXPECT_EQ(firstModel.section(), RunTab::Plan);
    EXPECT_EQ(app->storefront(), "de");
    // Without a key the review cannot read App Store Connect and says how to connect one.
    auto* review = qobject_cast<PublishReviewSheet*>(one->sheet());
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(waitForPublish([&] { return !review->statusText().isEmpty(); }));
    EXPECT_EQ(review->statusText(), "Couldn't read App Store Connect. Retry above.");
    QApplication::processEvents();
    saveShots(*review, "publish-review-not-connected");
    // A locale without a Plan offers its storefront's analysis, which asks first.
    ASSERT_NE(review->localePicker(), nullptr);
    LocaleRow* japanese = screensPickerRow(*review->localePicker(), "ja");
    ASSERT_NE(japanese, nullptr);
    ASSERT_NE(japanese->fetchButton(), nullptr);
    japanese->fetchButton()->click();
    ASSERT_NE(review->fetchConfirmation(), nullptr);
    EXPECT_EQ(review->fetchConfirmation()->title(), "Find keywords in Japan?");
    review->fetchConfirmation()->reject();
    EXPECT_FALSE(review->model().pendingFetch().has_value());
    EXPECT_TRUE(services.analysis().queued().isEmpty());
    // Its Find button queues the storefront's analysis: the choice is read before the pending
    // storefronts are let go.
    QList<AnalysisSession::QueueEntry> queued;
    {
        QObject watching;
        QObject::connect(&services.analysis(), &Observable::changed, &watching,
                         [this, &queued] { queued.append(services.analysis().queued()); });
        japanese->fetchButton()->click();
        ASSERT_NE(review->fetchConfirmation(), nullptr);
        review->fetchConfirmation()->defaultButton()->click();
    }
    EXPECT_FALSE(review->model().pendingFetch().has_value());
    EXPECT_TRUE(queued.contains(AnalysisSession::QueueEntry{app->appId(), "jp"}));
    one->sheet()->reject();
    EXPECT_EQ(one->sheet(), nullptr);
    EXPECT_EQ(two->sheet(), nullptr);
    EXPECT_FALSE(services.publishCenter().reviewRequest());

    // The app goes while its review is open: the review turns into the notice, whose Close
    // ends it everywhere.
    request.id = QUuid::createUuid();
    request.source = PublishSource::app;
    services.publishCenter().setReviewRequest(request);
    ASSERT_NE(qobject_cast<PublishReviewSheet*>(two->sheet()), nullptr);
    services.store().mainContext().remove(app);
    ASSERT_NE(qobject_cast<MissingAppSheet*>(two->sheet()), nullptr);
    ASSERT_NE(qobject_cast<MissingAppSheet*>(one->sheet()), nullptr);
    two->sheet()->reject();
    EXPECT_EQ(one->sheet(), nullptr);
    EXPECT_FALSE(services.publishCenter().reviewRequest());
}

// A review's sheet shows a few turns after it is asked for, once its window's buffer is made at
// its size; a sheet replaced before then never shows, and the one replacing it still does.
TEST_F(PresenterTest, AReviewSheetShowsOnceItsBufferIsMadeAndAReplacedOneNever) {
    // Notes each time a sheet is shown whether its buffer was already the sheet's size.
    class ShowWatch : public QObject {
    public:
        QList<bool> buffered;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                auto* sheet = static_cast<QWidget*>(watched);
                buffered.append(sheet->backingStore() != nullptr &&
                                sheet->backingStore()->size() == sheet->size());
            }
            return false;
        }
    };
    auto* presenter = new PublishReviewPresenter(context(firstModel), &first);
    services.publishCenter().setReviewRequest(planRequest(PublishSource::app));
    const QPointer<QDialog> replaced = presenter->sheet();
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(replaced->isVisible()) << "the sheet showed before its buffer was made";
    ShowWatch replacedShows;
    replaced->installEventFilter(&replacedShows);
    services.publishCenter().setReviewRequest(planRequest(PublishSource::app));
    const QPointer<QDialog> shown = presenter->sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, replaced);
    ShowWatch shownShows;
    shown->installEventFilter(&shownShows);
    ASSERT_TRUE(waitForPublish([&] { return shown->isVisible(); }));
    EXPECT_EQ(shownShows.buffered, QList<bool>{true});
    EXPECT_TRUE(replacedShows.buffered.isEmpty()) << "a replaced sheet showed";
    shown->reject();
}

TEST_F(PresenterTest, TheAssistantsOptionsOpenEverywhereAndPassingOnesBecomeDrafts) {
    auto* one = new OptionsPresenter(context(firstModel), &first);
    auto* two = new OptionsPresenter(context(secondModel), &second);
    OptionsPresentation presentation;
    presentation.id = QUuid::createUuid();
    presentation.appId = "9";
    presentation.storefront = "us";
    presentation.locale = "en-US";
    presentation.options = {{std::nullopt, QString("Tide charts"), QString(" harbor,bay "),
                             "Covers the chart searches."},
                            {QString("Tidewell Tides"), std::nullopt, QString("tide, tides"), ""}};
    services.publishCenter().setPresentation(presentation);
    auto* sheet = qobject_cast<PresentedOptionsSheet*>(one->sheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(two->sheet(), nullptr);
    saveShots(*sheet, "publish-options");
    sheet->list()->save(1);
    EXPECT_FALSE(sheet->list()->isSaved(1)) << "an option that breaks a rule is not kept";
    sheet->list()->save(0);
    EXPECT_TRUE(sheet->list()->isSaved(0));
    const QList<PlanDraft> pending = services.drafts().pending(QString("9"));
    ASSERT_FALSE(pending.isEmpty());
    EXPECT_EQ(pending.first().keywords, "harbor,bay");
    EXPECT_EQ(pending.first().presentationId, presentation.id);
    sheet->reject();
    EXPECT_EQ(two->sheet(), nullptr);
    EXPECT_FALSE(services.publishCenter().presentation());
}

TEST_F(PresenterTest, ThePublishCardTellsTheLastWriteAndAsksForAFreshReviewEachTime) {
    PublishCard card(context(firstModel), app->runs().first(), app);
    card.resize(720, card.sizeHint().height());
    EXPECT_EQ(screensHeadings(card), QStringList{QStringLiteral("Publish")});
    EXPECT_TRUE(card.lastWriteText().isEmpty());
    // Nothing written yet: the card is its title row in its padding, with no band below it.
    const QMargins padding = card.contentsMargins();
    EXPECT_EQ(card.sizeHint().height(),
              padding.top() + card.layout()->itemAt(0)->sizeHint().height() + padding.bottom());
    PublishLogEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc().addSecs(-7200);
    entry.appId = "9";
    entry.version = "2.0";
    entry.source = PublishSource::mcp;
    entry.locales = {{"en-US", {}, true, std::nullopt}};
    services.publishLog().append(entry);
    EXPECT_EQ(card.lastWriteText(), "Written to version 2.0 2 hours ago through MCP: en-US.");
    EXPECT_EQ(card.publishButton()->text(), "Connect App Store Connect");
    card.reviewAndPublish();
    const QUuid firstId = services.publishCenter().reviewRequest()->id;
    card.reviewAndPublish();
    EXPECT_NE(services.publishCenter().reviewRequest()->id, firstId);
    EXPECT_EQ(services.publishCenter().reviewRequest()->source, PublishSource::app);
    EXPECT_FALSE(services.publishCenter().reviewRequest()->subtitleIdeas)
        << "subtitles were handed on before a page proposed any";
    // Once its page tells the fields and the subtitles it proposes, a review takes both.
    LocaleChange change;
    change.locale = QStringLiteral("en-US");
    change.planLocale = change.locale;
    change.keywords = QStringLiteral("moon,sea,harbor");
    card.setPlanChange(change, {QStringLiteral("Tide charts")});
    card.reviewAndPublish();
    EXPECT_EQ(services.publishCenter().reviewRequest()->planChange, change);
    EXPECT_EQ(services.publishCenter().reviewRequest()->subtitleIdeas,
              QStringList{QStringLiteral("Tide charts")});
    services.publishCenter().setReviewRequest(std::nullopt);
    EXPECT_EQ(card.exportMenu()->actions().size(), 2);
    card.exportMenu()->actions().first()->trigger();
    EXPECT_TRUE(firstModel.showExporter());
    saveShots(card, "publish-card");
}

// Export → Plan as JSON… asks where to save in the home folder, with the proposed name, however
// the program was started.
TEST_F(PresenterTest, ThePlanExportIsSavedFromTheHomeFolder) {
    QTemporaryDir elsewhere;
    const QString started = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const auto run = app->runs().first();
    PublishCard card(context(firstModel), run, app);
    // The window's factory opens the export where the card asks for it.
    QObject::connect(&card, &PublishCard::planExportRequested, &card,
                     [&](const auto& exported, const auto& ofRun) {
                         PlanExportDialog::open(services, &card, exported, ofRun);
                     });
    card.show();
    ASSERT_EQ(card.exportMenu()->actions().size(), 2);
    card.exportMenu()->actions().at(1)->trigger();
    QPointer<QFileDialog> dialog = card.findChild<QFileDialog*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath());
    EXPECT_EQ(dialog->selectedFiles().value(0),
              QDir::home().filePath(PlanExporter::suggestedFileName(*run)));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("JSON (*.json)")});
    dialog->reject();
    QDir::setCurrent(started);
}

TEST_F(PresenterTest, DraftsAreListedAndAFailedSaveIsShownWhileTheChangeStays) {
    const PlanDraft draft = PlanDraft::create(
        "9", QString("us"), "en-US", std::nullopt, QString("Tide charts"), QString("tide,chart"),
        "Covers the chart searches.", PlanDraft::Origin::mcp, {},
        QDateTime::currentDateTimeUtc().addSecs(-600));
    services.drafts().add(draft);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* shown = new AIDraftsSection(context(firstModel), app,
                                      LocaleChange{"en-US", std::nullopt, QString("Tides"),
                                                   QString("moon,sea,harbor"), "en-US"},
                                      &host);
    AIDraftsSection& section = *shown;
    column->addWidget(shown);
    host.resize(680, 10);
    host.resize(680, host.heightForWidth(680) > 0 ? host.heightForWidth(680)
                                                  : host.sizeHint().height());
    EXPECT_FALSE(section.isHidden());
    saveShots(host, "publish-drafts");

    section.review(draft);
    EXPECT_EQ(services.publishCenter().reviewRequest()->draftId, draft.id);
    EXPECT_EQ(services.publishCenter().reviewRequest()->locales, QStringList({"en-US"}));
    services.publishCenter().setReviewRequest(std::nullopt);

    // A folder where the file belongs makes every save fail.
    const QString path = services.drafts().path();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    section.discard(draft.id);
    EXPECT_FALSE(section.saveFailure().isEmpty());
    EXPECT_EQ(services.drafts().draft(draft.id)->status, PlanDraft::Status::discarded);
    EXPECT_TRUE(services.drafts().pending(QString("9")).isEmpty());
    QDir(path).removeRecursively();
}

} // namespace
} // namespace vantora::test
