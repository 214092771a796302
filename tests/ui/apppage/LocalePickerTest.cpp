/*
 * Tests the locale picker on two levels: first its selection and text rules as plain functions,
 * then the widget that applies them to rows, buttons and signals. The widget takes ready,
 * fetchable and unavailable locales, and its rows come in that order, which the lookups by index
 * rely on. The first ready locale is locked: it counts as chosen even when the selection set does
 * not hold it. That is why the counts checked here can be one higher than the size of the set.
 */
#include <QCheckBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/ui/WidgetShots.h"
#include "ui/domain/LocalePicker.h"
#include "ui/domain/LocaleRow.h"
#include "ui/kit/PillButton.h"

namespace vantora {
namespace {

PublishLocaleRow localePickerRow(const QString& code, const QString& name,
                                 PublishLocaleRow::Status status) {
    return {code, name, status, QStringLiteral("A note on ") + name};
}

// The order matters, since the first entry is the one that gets locked. It is also the only one
// whose plan is made with true, and its row is later expected to begin with "On screen".
QList<PublishLocaleRow> localePickerReady() {
    const QDateTime day(QDate(2026, 3, 9), QTime(12, 0));
    return {localePickerRow("en-US", "English (U.S.)", PublishLocaleRow::Status::plan("us", day, true)),
            localePickerRow("de-DE", "German", PublishLocaleRow::Status::plan("de", day, false)),
            localePickerRow("fr-FR", "French", PublishLocaleRow::Status::plan("fr", day, false))};
}

TEST(LocalePickerRulesTest, TheFirstReadyLocaleIsAlwaysChosen) {
    const QList<PublishLocaleRow> ready = localePickerReady();
    EXPECT_EQ(LocalePickerRules::chosenCount(ready, {}), 1);
    // Toggling the locked locale hands the set back unchanged instead of adding the code, while
    // clearing names it outright. Both forms count as one chosen locale.
    EXPECT_EQ(LocalePickerRules::toggled(ready[0], ready, {}), QSet<QString>());
    EXPECT_EQ(LocalePickerRules::toggled(ready[1], ready, {}), QSet<QString>{"de-DE"});
    EXPECT_EQ(LocalePickerRules::cleared(ready), QSet<QString>{"en-US"});
    EXPECT_EQ(LocalePickerRules::cleared({}), QSet<QString>());
    // Selecting all adds to the current set, so a code that is not among the ready ones, here
    // "xx", survives.
    EXPECT_EQ(LocalePickerRules::selectAll(ready, {"xx"}),
              (QSet<QString>{"xx", "en-US", "de-DE", "fr-FR"}));
    EXPECT_FALSE(LocalePickerRules::offersSearch(10));
    EXPECT_TRUE(LocalePickerRules::offersSearch(11));
    EXPECT_EQ(LocalePickerRules::fetchableCountText(1), QStringLiteral("1 locale"));
    EXPECT_EQ(LocalePickerRules::fetchableCountText(2), QStringLiteral("2 locales"));
}

TEST(LocalePickerRulesTest, RunningTextShowsWholePercentsAndNothingForNonNumbers) {
    // A NaN or infinite fraction has no whole percent, and converting one to an integer is
    // undefined in C++, so both read like a fraction that is not known. Zero is a real value and
    // shows 0%, and 0.425 must give 42, not 43.
    const QList<std::pair<std::optional<double>, QString>> cases{
        {std::nullopt, QStringLiteral("Finding keywords…")},
        {0.425, QStringLiteral("Finding keywords · 42%")},
        {1.0, QStringLiteral("Finding keywords · 100%")},
        {0.0, QStringLiteral("Finding keywords · 0%")},
        {std::nan(""), QStringLiteral("Finding keywords…")},
        {INFINITY, QStringLiteral("Finding keywords…")},
    };
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(LocalePickerRules::runningText(fraction), text);
    }
}

TEST(LocalePickerTest, TicksFollowTheSelectionAndTheLockedRowNeverChanges) {
    LocalePicker picker(localePickerReady(), {}, {}, std::nullopt);
    // Holds the last selection the picker announced, so it keeps its old value when an action
    // emits nothing. The final check depends on that.
    QSet<QString> asked;
    QObject::connect(&picker, &LocalePicker::selectionChanged,
                     [&](const QSet<QString>& selection) { asked = selection; });
    EXPECT_EQ(picker.readyCountText(), QStringLiteral("1 of 3"));
    // With only the locked row chosen there is nothing to clear.
    EXPECT_FALSE(picker.clearButton()->isEnabled());
    EXPECT_TRUE(picker.selectAllButton()->isEnabled());
    LocaleRow* locked = picker.rows()[0];
    EXPECT_TRUE(locked->checkBox()->isChecked());
    EXPECT_FALSE(locked->checkBox()->isEnabled());
    EXPECT_TRUE(locked->trailingText().startsWith(QStringLiteral("On screen Plan · 9")));

    picker.rows()[1]->checkBox()->click();
    // The announced set leaves out the locked en-US, yet the count reads 2 of 3 because that row
    // is counted as well.
    EXPECT_EQ(asked, QSet<QString>{"de-DE"});
    EXPECT_EQ(picker.readyCountText(), QStringLiteral("2 of 3"));
    picker.selectAll();
    EXPECT_EQ(picker.readyCountText(), QStringLiteral("3 of 3"));
    EXPECT_FALSE(picker.selectAllButton()->isEnabled());
    picker.clear();
    EXPECT_EQ(asked, QSet<QString>{"en-US"});

    // Disabling a widget disables its children, and click() on a disabled button does nothing in
    // Qt. Had the click gone through, fr-FR would have appeared in the set.
    picker.setDisabled(true);
    picker.rows()[2]->checkBox()->click();
    EXPECT_EQ(asked, QSet<QString>{"en-US"});
}

TEST(LocalePickerTest, LocalesWithoutAPlanAskForTheirAnalyses) {
    QMap<QString, LocaleFetchState> states{{"ja", LocaleFetchState::available()},
                                           {"ko", LocaleFetchState::queued()},
                                           {"it", LocaleFetchState::available()},
                                           {"pt-BR", LocaleFetchState::available()}};
    QList<QStringList> requests;
    // The callback reads the map by reference, so a later change to the map is what the picker
    // sees when it next asks.
    LocaleFetch fetch{[&](const QString& code) { return states.value(code); }};
    LocalePicker picker(
        {localePickerRow("en-US", "English (U.S.)",
                         PublishLocaleRow::Status::plan("us", QDateTime::currentDateTime(), true))},
        {localePickerRow("it", "Italian", PublishLocaleRow::Status::fetchable("it")),
         localePickerRow("ja", "Japanese", PublishLocaleRow::Status::fetchable("jp")),
         localePickerRow("ko", "Korean", PublishLocaleRow::Status::fetchable("kr")),
         localePickerRow("pt-BR", "Portuguese (Brazil)", PublishLocaleRow::Status::fetchable("zz"))},
        {localePickerRow("ga", "Irish", PublishLocaleRow::Status::unavailable())}, fetch);
    QObject::connect(&picker, &LocalePicker::analysesRequested,
                     [&](const QStringList& codes) { requests.append(codes); });
    // The heading counts the four fetchable locales, but Find All counts only those whose state is
    // available: it, ja and pt-BR. The queued ko is left out of the button's number and of the
    // request, which goes out as one signal in row order.
    EXPECT_EQ(picker.fetchableCountText(), QStringLiteral("4 locales"));
    EXPECT_EQ(picker.findAllButton()->text(), QStringLiteral("Find All (3)"));
    picker.findAll();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], (QStringList{"it", "ja", "pt-BR"}));

    // Index 0 is the ready en-US and 1 is it, so ja stands at 2 and ko at 3.
    LocaleRow* japanese = picker.rows()[2];
    ASSERT_EQ(japanese->code(), QStringLiteral("ja"));
    // The country comes from the storefront code jp in the row's status, not from the locale's own
    // name.
    EXPECT_EQ(japanese->trailingText(), QStringLiteral("Find Keywords in Japan"));
    japanese->fetchButton()->click();
    EXPECT_EQ(requests.last(), QStringList{"ja"});
    EXPECT_EQ(picker.rows()[3]->trailingText(), QStringLiteral("Queued"));

    // Changing the map alone tells the picker nothing; the refresh makes it ask again. The row
    // pointer taken earlier is used afterwards, so the refresh must update rows in place rather
    // than rebuild them.
    states["ja"] = LocaleFetchState::running(0.5);
    picker.refreshFetchStates();
    EXPECT_EQ(japanese->trailingText(), QStringLiteral("Finding keywords · 50%"));
    EXPECT_FALSE(picker.unavailableOpen());
    test::saveShots(picker, QStringLiteral("apppage-locales"));
}

TEST(LocalePickerTest, SearchNarrowsTheRowsAndOpensTheUnavailableGroupWhileItMatches) {
    QList<PublishLocaleRow> unavailable;
    // Ten unavailable rows and three ready ones make 13, above the ten up to which no search is
    // offered. With fewer rows the search field would be null.
    for (int i = 0; i < 10; ++i) {
        unavailable.append(localePickerRow(QStringLiteral("x%1").arg(i),
                                           QStringLiteral("Other %1").arg(i),
                                           PublishLocaleRow::Status::unavailable()));
    }
    LocalePicker picker(localePickerReady(), {}, unavailable, std::nullopt);
    ASSERT_NE(picker.searchField(), nullptr);
    picker.setSearch(QStringLiteral("other 3"));
    EXPECT_TRUE(picker.unavailableOpen());
    // The count covers the ready locales, whether or not the search shows them.
    EXPECT_EQ(picker.readyCountText(), QStringLiteral("1 of 3"));
    picker.setSearch(QString());
    EXPECT_FALSE(picker.unavailableOpen());
    // Upper case still finds de-DE, and no other code or name here contains those letters, so
    // index 0 now means German.
    picker.setSearch(QStringLiteral("DE"));
    ASSERT_EQ(picker.rows().size(), 1);
    // The first ready row is hidden by the search: the shown one follows the selection alone.
    EXPECT_TRUE(picker.rows()[0]->checkBox()->isEnabled());
}

} // namespace
} // namespace vantora
