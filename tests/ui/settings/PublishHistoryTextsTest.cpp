/*
 * Pins down the wording of the publish history: an entry's outcome, title and origin, the line for
 * each locale, and the date. Entries are filled in by hand and passed to static functions, so
 * neither a store nor a widget is needed. Tables of cases cover the outcome and the origin, where
 * two inputs decide together.
 */
#include <gtest/gtest.h>

#include "ui/domain/PublishHistoryTexts.h"

namespace vantora {
namespace {

using Result = PublishLogEntry::LocaleResult;

// Each field gets the same placeholder change, since the locale line names the fields and not
// their values.
Result historyLocale(const QString& code, bool ok, std::optional<QString> error = {},
                     QList<MetadataField> fields = {}) {
    Result result;
    result.locale = code;
    result.ok = ok;
    result.error = std::move(error);
    for (const MetadataField field : fields) {
        result.fields.append({field, "old", "new"});
    }
    return result;
}

TEST(PublishHistoryTextsTest, OutcomeWeighsLocalesAndTheEntryError) {
    // Written needs every locale to succeed and no entry error; an error beside a successful
    // locale lowers it to partial. Without a successful locale the outcome is failed, even when
    // the list is empty and no error is given.
    const struct {
        QList<Result> locales;
        std::optional<QString> error;
        PublishHistoryOutcome outcome;
    } cases[] = {
        {{historyLocale("en-US", true), historyLocale("de-DE", true)},
         {},
         PublishHistoryOutcome::written},
        {{historyLocale("en-US", true), historyLocale("de-DE", false)},
         {},
         PublishHistoryOutcome::partial},
        {{historyLocale("en-US", true)}, QString("Version locked"), PublishHistoryOutcome::partial},
        {{historyLocale("en-US", false)}, {}, PublishHistoryOutcome::failed},
        {{}, {}, PublishHistoryOutcome::failed},
        {{}, QString("No key"), PublishHistoryOutcome::failed},
    };
    for (const auto& c : cases) {
        PublishLogEntry entry;
        entry.locales = c.locales;
        entry.error = c.error;
        EXPECT_EQ(PublishHistoryTexts::outcome(entry), c.outcome);
    }
}

TEST(PublishHistoryTextsTest, TitleOriginAndLocaleLines) {
    PublishLogEntry entry;
    entry.appName = "Tidewell";
    EXPECT_EQ(PublishHistoryTexts::title(entry), "Tidewell");
    entry.version = "2.1";
    EXPECT_EQ(PublishHistoryTexts::title(entry), "Tidewell 2.1");

    // Where it was confirmed shows only for an MCP entry confirmed in the app; an entry from the
    // app reads the same either way.
    const struct {
        PublishSource source;
        PublishSource confirmedIn;
        QString chip;
    } origins[] = {
        {PublishSource::mcp, PublishSource::app, "MCP, confirmed in Vantora"},
        {PublishSource::mcp, PublishSource::mcp, "MCP"},
        {PublishSource::app, PublishSource::mcp, "Vantora"},
        {PublishSource::app, PublishSource::app, "Vantora"},
    };
    for (const auto& o : origins) {
        entry.source = o.source;
        entry.confirmedIn = o.confirmedIn;
        EXPECT_EQ(PublishHistoryTexts::origin(entry), o.chip);
    }

    EXPECT_EQ(PublishHistoryTexts::localeLine(
                  historyLocale("en-US", true, {}, {MetadataField::name, MetadataField::keywords})),
              "en-US: Title, Keyword field");
    // A successful locale without changed fields keeps the bare prefix, trailing space included. A
    // failed one gives its error, or "not written" when it has none.
    EXPECT_EQ(PublishHistoryTexts::localeLine(historyLocale("fr-FR", true)), "fr-FR: ");
    EXPECT_EQ(PublishHistoryTexts::localeLine(historyLocale("de-DE", false)), "de-DE: not written");
    EXPECT_EQ(PublishHistoryTexts::localeLine(historyLocale("ja", false, QString("Too long"))),
              "ja: Too long");
    // The locale is passed in, so the result does not hang on the machine's settings.
    EXPECT_EQ(PublishHistoryTexts::abbreviatedDate(
                  QDate(2026, 12, 3), QLocale(QLocale::English, QLocale::UnitedStates)),
              "Dec 3, 2026");
}

} // namespace
} // namespace vantora
