/*
 * Checks the wording and version arithmetic behind publishing, mostly by calling static functions
 * on tables of cases and comparing whole sentences and tones. Log entries come from one builder
 * and three shared locale results, so each case differs only in which locales were written, the
 * overall error and the source. The version cases go from plain parsing and comparing to the sheet
 * that applies both to typed text. The last test builds a real widget and reads it through Qt's
 * accessibility interface.
 */
#include <limits>

#include <gtest/gtest.h>

#include <QAccessible>

#include "ui/kit/Palette.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/CreateVersionSheet.h"
#include "ui/domain/ReviewTexts.h"
#include "ui/publish/VersionNumbers.h"

namespace vantora {
namespace {

using Tone = ReviewTexts::Tone;
using Result = PublishLogEntry::LocaleResult;
using Change = PublishLogEntry::FieldChange;

// The fixed date, 09:00 UTC on 1 March 2026, is what later cases measure "3 hours ago" from, so
// changing it changes those sentences. The defaults give a write from the app without an overall
// error.
PublishLogEntry textsEntry(QList<Result> locales, std::optional<QString> error = std::nullopt,
                           PublishSource source = PublishSource::app) {
    PublishLogEntry entry;
    entry.date = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    entry.version = "2.0";
    entry.source = source;
    entry.locales = std::move(locales);
    entry.error = std::move(error);
    return entry;
}

// The three outcomes a locale can have here: written with one changed field, refused with a
// reason, and not written with no reason given. The last one exercises the fallback wording.
const Result writtenUS{"en-US", {{MetadataField::subtitle, "a", "b"}}, true, std::nullopt};
const Result refusedDE{"de-DE", {}, false, QString("The field is locked.")};
const Result failedFR{"fr-FR", {}, false, std::nullopt};

TEST(PublishTextsTest, AWriteIsASuccessOnlyWhenItWroteEveryLocaleAndSomething) {
    struct Case {
        PublishLogEntry entry;
        ReviewTexts::Line headline;
    };
    const QString nothing = "Nothing was written.";
    // An overall error wins even when a locale was written, as the third case shows. Without one,
    // no written locale means danger, a mix means warning, and only a full set of written locales
    // means success. An empty list counts as nothing written, not as a full set.
    const QList<Case> cases{
        {textsEntry({}), {nothing, Tone::danger}},
        {textsEntry({refusedDE, failedFR}), {nothing, Tone::danger}},
        {textsEntry({writtenUS}, QString("Version 2.0 is locked.")),
         {"Version 2.0 is locked.", Tone::danger}},
        {textsEntry({writtenUS}),
         {"Written to version 2.0. It goes live when Apple releases the version; Vantora measures "
          "the change from today.",
          Tone::success}},
        {textsEntry({writtenUS, refusedDE}),
         {"Some locales were written and others were not. Nothing was retried.", Tone::warning}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewTexts::resultHeadline(c.entry), c.headline) << c.headline.text.toStdString();
    }
    // Lines keep the order of the locales. A written locale names its changed field, a refused one
    // gives its reason, and one without a reason falls back to "not written".
    EXPECT_EQ(ReviewTexts::localeResultLines(textsEntry({writtenUS, refusedDE, failedFR})),
              (QList<ReviewTexts::Line>{{"en-US: Subtitle written.", Tone::success},
                                        {"de-DE: The field is locked.", Tone::danger},
                                        {"fr-FR: not written", Tone::danger}}));
}

TEST(PublishTextsTest, TheLastWriteLineNamesTheOutcomeAndItsSource) {
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        PublishLogEntry entry;
        ReviewTexts::Line line;
    };
    // The tone depends on whether anything was written: a failure next to a written locale is a
    // warning, otherwise it is danger. The reason is the overall error, else a locale's own error,
    // else a pointer to the history. With fr-FR before de-DE, the locale without a reason is
    // passed over and the German one is quoted. Only the MCP source is named.
    const QList<Case> cases{
        {textsEntry({writtenUS}, std::nullopt, PublishSource::mcp),
         {"Written to version 2.0 3 hours ago through MCP: en-US.", Tone::success}},
        {textsEntry({}),
         {"Last write 3 hours ago failed: see the history in Settings \u2192 Integrations.",
          Tone::danger}},
        {textsEntry({writtenUS, refusedDE}),
         {"Last write 3 hours ago failed: The field is locked.", Tone::warning}},
        {textsEntry({failedFR, refusedDE}),
         {"Last write 3 hours ago failed: The field is locked.", Tone::danger}},
        {textsEntry({writtenUS}, QString("Lost."), PublishSource::mcp),
         {"Last write 3 hours ago through MCP failed: Lost.", Tone::warning}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewTexts::lastWriteLine(c.entry, now), c.line) << c.line.text.toStdString();
    }
}

TEST(PublishTextsTest, SentencesUseTheirOwnCharactersAndPlurals) {
    EXPECT_EQ(ReviewTexts::writeTitle(1), "Write 1 Locale to App Store Connect");
    EXPECT_EQ(ReviewTexts::writeTitle(0), "Write 0 Locales to App Store Connect");
    // The doubled underscore must leave a single space between the words.
    EXPECT_EQ(ReviewTexts::stateWords(QString("READY_FOR__REVIEW")), "ready for review");
    EXPECT_EQ(ReviewTexts::headerLine(false, QString("2.4"), QString("PREPARE_FOR_SUBMISSION"),
                                      "Tidewell"),
              "Writes each locale's own Plan to version 2.4 (prepare for submission) of Tidewell in "
              "App Store Connect. The live version is never changed and nothing is submitted for "
              "review.");
    EXPECT_EQ(ReviewTexts::reading(), QString::fromUtf8("Reading App Store Connect\u2026"));
    EXPECT_EQ(ReviewTexts::analysisLine("Germany", 2),
              QString::fromUtf8("Finding keywords in Germany \u00B7 2 more queued. You can close "
                                "this and come back."));
    MetadataIssue repeated;
    repeated.field = MetadataField::keywords;
    repeated.kind = MetadataIssue::Kind::repeatedWord;
    repeated.snippet = "photo";
    EXPECT_EQ(ReviewTexts::repairTitle(repeated), QString::fromUtf8("Remove \u201Cphoto\u201D"));
    // The snippet is still set, so it is the kind alone that decides there is no one-word removal
    // to offer.
    repeated.kind = MetadataIssue::Kind::tooLong;
    EXPECT_EQ(ReviewTexts::repairTitle(repeated), std::nullopt);
    EXPECT_EQ(ReviewTexts::findKeywordsButton(1), "Find Keywords");
    EXPECT_EQ(ReviewTexts::findKeywordsButton(2), "Find Keywords in 2 Storefronts");
    EXPECT_EQ(ReviewTexts::conjunctionList({"France", "Germany", "Italy"}),
              "France, Germany, and Italy");
    // Two connections share the name Cursor, which is said once, and Codex comes first although it
    // is listed second.
    EXPECT_EQ(ReviewTexts::mcpHelp(true, {{1, "Cursor"}, {2, "Codex"}, {3, "Cursor"}}),
              "Connected: Codex and Cursor. Open the setup to connect another AI.");
    EXPECT_EQ(ReviewTexts::issueCount(1), "1 issue");
    EXPECT_EQ(ReviewTexts::localeName("xx-ZZ-nope"), "xx-ZZ-nope");
}

TEST(PublishTextsTest, NextVersionsReadOnlyAsciiDigitsAndNeverOverflow) {
    struct Case {
        QString text;
        std::optional<VersionNumbers::NextVersions> next;
    };
    // The largest qint64 has no successor, so adding one to it would overflow.
    const QString largest = QString::number(std::numeric_limits<qint64>::max());
    // Each pair is the next patch and the next minor version: 1.9.9 gives 1.9.10 and 1.10.0, and a
    // missing part counts as zero. One overflowing part refuses the whole pair, so "1." plus the
    // largest number gives nothing although its patch step alone would fit. The major part is
    // never raised, so the largest number is accepted there. Arabic-Indic digits are refused
    // although Unicode classes them as digits.
    const QList<Case> cases{
        {"1.7", {{"1.7.1", "1.8.0"}}},
        {"2", {{"2.0.1", "2.1.0"}}},
        {"1.9.9", {{"1.9.10", "1.10.0"}}},
        {"01.2", {{"1.2.1", "1.3.0"}}},
        {"", std::nullopt},
        {"1.7 ", std::nullopt},
        {"v1.7", std::nullopt},
        {"1..2", std::nullopt},
        {"1.7.1.2", std::nullopt},
        {"1.7-beta", std::nullopt},
        {QString::fromUtf8("\u0661.\u0662"), std::nullopt},
        {"1.2." + largest, std::nullopt},
        {"1." + largest, std::nullopt},
        {largest + ".1", {{largest + ".1.1", largest + ".2.0"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionNumbers::nextVersions(c.text), c.next) << c.text.toStdString();
    }
    // Parts compare as numbers, so 1.10 comes after 1.9, and missing parts are zero, so 1.7 and
    // 1.7.0 are equal. An empty reference also reads as zero, which is why "0" is not newer than
    // it. In "1.x.3" the unreadable part cannot stand for zero, since 1.0.3 would not come after
    // 1.2.
    const QList<std::tuple<QString, QString, bool>> order{
        {"1.7.1", "1.7", true}, {"1.10", "1.9", true}, {"2", "1.9.9", true},
        {"1.7", "1.7.0", false}, {"1.7", "1.7.1", false}, {"1.7", "", true},
        {"0", "", false},       {"1.x.3", "1.2", true},
    };
    for (const auto& [candidate, reference, newer] : order) {
        EXPECT_EQ(VersionNumbers::isNewer(candidate, reference), newer)
            << candidate.toStdString() << " after " << reference.toStdString();
    }
}

TEST(PublishTextsTest, ATypedVersionMustReadAndComeAfterTheLiveOne) {
    using Choice = CreateVersionSheet::Choice;
    const QString digits = "Use digits separated by dots, such as 1.7 or 1.7.1.";
    // Typed text matters only for the custom choice, so "junk" is ignored under patch. Custom text
    // is trimmed first, and a blank field gives an empty version without an error. Four typed
    // parts are refused, yet a live version with four parts is still compared: 1.7.1 does not come
    // after 1.7.1.2.
    const QList<std::tuple<Choice, QString, QString, QString, std::optional<QString>>> cases{
        {Choice::patch, "1.7", "junk", "1.7.1", std::nullopt},
        {Choice::minor, "1.7", "", "1.8.0", std::nullopt},
        {Choice::custom, "1.7", " 1.7.2\t", "1.7.2", std::nullopt},
        {Choice::custom, "1.7", "1.7.0", "1.7.0",
         QString("It must come after 1.7, the version that is live.")},
        {Choice::custom, "1.7", "1.7.1.2", "1.7.1.2", digits},
        {Choice::custom, "", "3", "3", std::nullopt},
        {Choice::custom, "1.7.1.2", "1.7.1", "1.7.1",
         QString("It must come after 1.7.1.2, the version that is live.")},
        {Choice::custom, "1.7", " ", "", std::nullopt},
    };
    for (const auto& [choice, live, typed, chosen, error] : cases) {
        EXPECT_EQ(CreateVersionSheet::chosenVersion(choice, live, typed), chosen);
        EXPECT_EQ(CreateVersionSheet::customError(choice, live, typed), error) << typed.toStdString();
    }
}

TEST(PublishTextsTest, CommaWrappingKeepsEveryCommaAndEveryEmptyPiece) {
    // Each comma stays at the end of the piece before it, so joining the pieces gives back the
    // exact text. A trailing comma therefore leaves an empty last piece, and empty text gives one
    // empty piece, not none.
    EXPECT_EQ(CommaWrappingText::pieces("a,b,c"), QStringList({"a,", "b,", "c"}));
    EXPECT_EQ(CommaWrappingText::pieces("a,,b,"), QStringList({"a,", ",", "b,", ""}));
    EXPECT_EQ(CommaWrappingText::pieces(""), QStringList({""}));
    EXPECT_EQ(CommaWrappingText::pieces("a, b"), QStringList({"a,", " b"}));
}

// Assistive technology reads a keyword field as the one text it is, not as a row of pieces.
TEST(PublishTextsTest, CommaWrappingTextIsReadOutWhole) {
    CommaWrappingText text("photo,editor,filters", TextStyle::body, Palette::textPrimary());
    // Qt's accessibility cache owns this interface, so the test must not delete it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "photo,editor,filters");
    // Pieces may remain as children, but each needs an empty name and the invisible state, or a
    // screen reader could read the field twice.
    for (int i = 0; i < spoken->childCount(); ++i) {
        QAccessibleInterface* piece = spoken->child(i);
        EXPECT_TRUE(piece->text(QAccessible::Name).isEmpty()) << piece->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(piece->state().invisible);
    }
}

} // namespace
} // namespace vantora
