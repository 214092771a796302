/*
 * Checks how the app info sheet edits a tracked app's short description and subtitle. Each test
 * stores an app through the fixture, opens a sheet on it, types into the fields and then saves or
 * cancels. Results are read back from the same app object, so the assertions cover what reached
 * the model and not just what the sheet displays. An app added by link has an editable subtitle,
 * while a connected one shows a read-only subtitle along with a status and a refresh button.
 */
#include <QLabel>

#include "AppPageFixture.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/ReadOnlyField.h"
#include "ui/apppage/AppInfoSheet.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"

namespace vantora::test {
namespace {

class AppInfoSheetTest : public AppPageFixture {
protected:
    std::unique_ptr<AppInfoSheet> makeSheet(const std::shared_ptr<TrackedApp>& app) {
        auto sheet = std::make_unique<AppInfoSheet>(app, services->asc(), services->artwork());
        // The returned unique_ptr owns the sheet. If closing also deleted the widget, the pointer
        // would delete it a second time.
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        return sheet;
    }
};

TEST_F(AppInfoSheetTest, SaveWritesBothTrimmedTextsOfAnAppAddedByLink) {
    auto app = addTrackedApp(QStringLiteral("1"), QStringLiteral("us"));
    auto sheet = makeSheet(app);
    EXPECT_FALSE(sheet->hasConnectionBlock());
    EXPECT_EQ(sheet->oneLinerField()->text(), QStringLiteral("Tracks daily habits."));
    // Each editor is named by its caption, not by the example it shows while empty.
    EXPECT_EQ(sheet->oneLinerField()->editor()->accessibleName(), "Short description");
    EXPECT_EQ(sheet->subtitleField()->editor()->accessibleName(), "Subtitle");
    // Only the ends are trimmed: the two leading spaces and the newline go, while the double space
    // inside the sentence stays.
    sheet->oneLinerField()->setText(QStringLiteral("  Builds habits  one day at a time.\n"));
    sheet->subtitleField()->setText(QStringLiteral("   "));
    saveShots(*sheet, QStringLiteral("apppage-info-link"));
    sheet->save();
    EXPECT_EQ(app->oneLiner(), QStringLiteral("Builds habits  one day at a time."));
    // QString compares null and empty as equal, so this accepts either for the blanked subtitle.
    EXPECT_EQ(app->subtitle(), QString());
}

TEST_F(AppInfoSheetTest, CancelWritesNothingAndADeletedAppTakesNoEdits) {
    auto app = addTrackedApp(QStringLiteral("2"), QStringLiteral("us"));
    auto sheet = makeSheet(app);
    sheet->oneLinerField()->setText(QStringLiteral("Changed"));
    sheet->cancelButton()->click();
    EXPECT_EQ(app->oneLiner(), QStringLiteral("Tracks daily habits."));

    auto again = makeSheet(app);
    again->oneLinerField()->setText(QStringLiteral("Changed"));
    // The app is removed while the sheet is open with an unsaved edit. The test's shared_ptr keeps
    // the object alive, so its unchanged text can still be read after save.
    services->store().mainContext().remove(app);
    again->save();
    EXPECT_TRUE(app->isDeleted());
    EXPECT_EQ(app->oneLiner(), QStringLiteral("Tracks daily habits."));
}

TEST_F(AppInfoSheetTest, AConnectedAppShowsItsLiveSubtitleAndListingState) {
    auto app = addTrackedApp(QStringLiteral("3"), QStringLiteral("us"));
    // A stored subtitle that differs from the displayed one lets the last assertion show that
    // saving a connected app leaves it alone.
    app->setSubtitle(QStringLiteral("Typed once"));
    app->setAscConnected(true);
    auto sheet = makeSheet(app);
    ASSERT_TRUE(sheet->hasConnectionBlock());
    EXPECT_EQ(sheet->subtitleField(), nullptr);
    EXPECT_EQ(sheet->readOnlySubtitle(), QStringLiteral("No subtitle"));
    // The live subtitle stands in the form's read-only field, whose words can be selected and
    // copied; a subtitle read later reaches the open sheet, shown as written.
    const auto* live = sheet->findChild<ReadOnlyField*>();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->text(), QStringLiteral("No subtitle"));
    const auto* words = live->findChild<QLabel*>();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(words->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->statusText(), QStringLiteral("account disconnected"));
    EXPECT_FALSE(sheet->refreshButton()->isEnabled());
    saveShots(*sheet, QStringLiteral("apppage-info-connected"));
    sheet->oneLinerField()->setText(QStringLiteral("New sentence."));
    sheet->save();
    EXPECT_EQ(app->oneLiner(), QStringLiteral("New sentence."));
    EXPECT_EQ(app->subtitle(), QStringLiteral("Typed once"));
}

} // namespace
} // namespace vantora::test
