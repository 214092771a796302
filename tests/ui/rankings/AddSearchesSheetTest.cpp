/*
 * Covers adding searches to an app's Rankings and showing the errors that such edits leave behind.
 * The first test feeds typed text through the session's parser into the sheet's static functions;
 * the second drives a real sheet and reads the result from the tracked app. The last sets errors
 * on the session and watches the alert follow them. The widget tests use in-memory storage, so
 * nothing outlives a test.
 */
#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "analysis/AnalysisSession.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/PillButton.h"
#include "ui/rankings/AddSearchesSheet.h"
#include "ui/domain/KeywordErrorAlert.h"


namespace vantora {
namespace {

TEST(AddSearchesSheetTest, StatusCountsNewAndFollowedSearches) {
    const QStringList followed{QStringLiteral("sleep log")};
    // Matching ignores letter case and extra spaces, so "Gym Log, gym log" is one search and "
    // Sleep   LOG " is the followed one. In the last case the text after the middle dot does not
    // stop "sleep log" from matching, which leaves a and b to add.
    const struct {
        const char* text;
        const char* status;
        int adding;
    } cases[] = {
        {"", "Separate searches with commas or new lines.", 0},
        {"Gym Log, gym log", "1 search to add.", 1},
        {"  Sleep   LOG ", "1 is already on Rankings. Nothing new to add.", 0},
        {"sleep log \u00b7 note, a, b", "1 is already on Rankings. 2 searches to add.", 2},
    };
    for (const auto& c : cases) {
        const QStringList typed = AnalysisSession::parseSearches(QString::fromUtf8(c.text));
        EXPECT_EQ(AddSearchesSheet::statusText(typed, followed), QString::fromUtf8(c.status)) << c.text;
        EXPECT_EQ(AddSearchesSheet::searchesToAdd(typed, followed).size(), c.adding);
    }
    // Sixty distinct searches run past the limit of 50. The first 50 are kept in typed order, so
    // the last one added is number 49, counting from zero. Exactly 50 must not bring up the notice
    // about the limit.
    QStringList sixty;
    for (int i = 0; i < 60; ++i) {
        sixty.append(QStringLiteral("search %1").arg(i));
    }
    EXPECT_EQ(AddSearchesSheet::statusText(sixty, {}),
              QStringLiteral("Only the first 50 are added. 50 searches to add."));
    EXPECT_EQ(AddSearchesSheet::searchesToAdd(sixty, {}).last(), QStringLiteral("search 49"));
    EXPECT_EQ(AddSearchesSheet::statusText(sixty.mid(0, 50), {}), QStringLiteral("50 searches to add."));
    EXPECT_EQ(AddSearchesSheet::addTitle(1), QStringLiteral("Add Search"));
    EXPECT_EQ(AddSearchesSheet::addTitle(50), QStringLiteral("Add 50 Searches"));
}

TEST(AddSearchesSheetTest, AddsOnlyNewSearchesAndCloses) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>());
    auto app = std::make_shared<TrackedApp>(QStringLiteral("55"), QStringLiteral("Habit Pro - Daily"),
                                            QStringLiteral("Maker"), QStringLiteral("gb"), QString(),
                                            QString(), QString(), std::nullopt);
    // One search is followed before the sheet opens, so the sheet has something to leave out.
    app->followSearches({QStringLiteral("sleep log")}, QStringLiteral("gb"));
    AddSearchesSheet sheet(services.analysis(), app, QStringLiteral("gb"));
    sheet.show();
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    // A newline and a comma both separate here, giving three searches. One is already followed, so
    // the button counts two.
    sheet.setText(QStringLiteral("sleep log\nmood diary, focus timer"));
    EXPECT_EQ(sheet.addButton()->text(), QStringLiteral("Add 2 Searches"));
    test::saveShots(sheet, QStringLiteral("rankings-add-searches"));
    sheet.add();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // The followed search keeps its place and appears once; the new ones come after it in typed
    // order.
    EXPECT_EQ(app->rankings().value(QStringLiteral("gb")).searches(),
              (QStringList{QStringLiteral("sleep log"), QStringLiteral("mood diary"), QStringLiteral("focus timer")}));
}

TEST(KeywordErrorAlertTest, ShowsTheErrorAndClearsItWhenClosed) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>());
    QWidget host;
    KeywordErrorAlert alert(services.analysis(), &host);
    // No alert exists until the session holds an error.
    EXPECT_EQ(alert.alert(), nullptr);
    services.analysis().setKeywordError(QStringLiteral("Could not add the searches: disk full"));
    ASSERT_NE(alert.alert(), nullptr);
    EXPECT_EQ(alert.alert()->title(), KeywordErrorAlert::title());
    EXPECT_EQ(alert.alert()->message(), QStringLiteral("Could not add the searches: disk full"));
    // A later failure while it is open is said in the same sheet.
    AlertSheet* shown = alert.alert();
    // The test runs no event loop between setting an error and checking, so the alert has to react
    // within the call itself.
    services.analysis().setKeywordError(QStringLiteral("Could not remove the searches: disk full"));
    // Comparing pointers shows that the open sheet was updated and not replaced by a second one.
    EXPECT_EQ(alert.alert(), shown);
    EXPECT_EQ(shown->message(), QStringLiteral("Could not remove the searches: disk full"));
    // Closing the sheet must also clear the error held by the session, not just hide the message.
    alert.alert()->done(0);
    EXPECT_FALSE(services.analysis().keywordError().has_value());
}

} // namespace
} // namespace vantora
