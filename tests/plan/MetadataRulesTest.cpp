/*
 * Pins the metadata checks for length, commas and repeated words, down to the exact messages and
 * the JSON form. commaRules() and repeatRules() are tested alone first, then together through
 * validateFields(), which reports length, comma and repeat findings in that order.
 * validateMetadata() lays a change over the live texts and keeps only the findings that concern
 * it. An absent field and an empty one are different inputs throughout.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "plan/MetadataTools.h"
#include "platform/JsonDecode.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using Kind = MetadataIssue::Kind;

// Findings as (field, kind, snippet) for compact tables.
struct Finding {
    MetadataField field;
    Kind kind;
    const char* snippet;
};

// Compares in order, so a table also fixes the sequence of findings. The size assertion returns
// from this helper only, which keeps the loop from indexing past the shorter list while the
// calling test goes on. Messages are left to the tests that spell them out.
void expectFindings(const QList<MetadataIssue>& issues, const QList<Finding>& expected,
                    const char* context) {
    ASSERT_EQ(issues.size(), expected.size()) << context;
    for (qsizetype i = 0; i < issues.size(); ++i) {
        EXPECT_EQ(issues[i].field, expected[i].field) << context << " #" << i;
        EXPECT_EQ(issues[i].kind, expected[i].kind) << context << " #" << i;
        EXPECT_EQ(issues[i].snippet, q(expected[i].snippet)) << context << " #" << i;
    }
}

constexpr auto name = MetadataField::name;
constexpr auto subtitle = MetadataField::subtitle;
constexpr auto keywords = MetadataField::keywords;

TEST(MetadataRulesTest, LengthsCountUserPerceivedCharacters) {
    const QString thirty = QString(30, u'a');
    struct Case {
        QString title;
        qint64 count;
        const char* snippet; // of the tooLong finding, or null for none
    };
    // A flag, an emoji with a skin tone and a letter with a combining accent each count as one. In
    // the third row 26 letters plus four such characters make 30. "फोटो" counts as two, so 14 of
    // them, a space and an emoji also make 30. The snippet holds everything past the thirtieth
    // character and never splits one.
    const Case cases[] = {
        {thirty, 30, nullptr},
        {thirty + u'b', 31, "b"},
        {QString(26, u'a') + q("🇧🇷é👍🏽e\u0301"), 30, nullptr},
        {QString(29, u'a') + q("👍🏽🇧🇷"), 31, "🇧🇷"},
        {QString(30, u'a') + q("xy🇧🇷z"), 34, "xy🇧🇷z"},
        {q("फोटो").repeated(14) + q(" 📸"), 30, nullptr},
        {q("फोटो").repeated(15) + q("📸"), 31, "📸"},
    };
    for (const Case& c : cases) {
        // The braces pass absent fields, so the counts hold the title alone.
        const MetadataValidation result = MetadataTools::validateFields(c.title, {}, {});
        EXPECT_EQ(result.counts, (QMap<MetadataField, qint64>{{name, c.count}}))
            << c.title.toStdString();
        if (!c.snippet) {
            EXPECT_TRUE(result.issues.isEmpty()) << c.title.toStdString();
            continue;
        }
        ASSERT_EQ(result.issues.size(), 1) << c.title.toStdString();
        EXPECT_EQ(result.issues[0].kind, Kind::tooLong);
        EXPECT_EQ(result.issues[0].snippet, q(c.snippet));
        EXPECT_EQ(result.issues[0].message,
                  QStringLiteral("Title has %1 characters; the limit is 30.").arg(c.count));
    }
}

TEST(MetadataRulesTest, EachFieldHasItsOwnLimitAndLabel) {
    const MetadataValidation result =
        MetadataTools::validateFields(QString(31, u'n'), QString(32, u's'), QString(101, u'k'));
    ASSERT_EQ(result.issues.size(), 3);
    EXPECT_EQ(result.issues[0].message, q("Title has 31 characters; the limit is 30."));
    EXPECT_EQ(result.issues[1].message, q("Subtitle has 32 characters; the limit is 30."));
    EXPECT_EQ(result.issues[1].snippet, q("ss"));
    EXPECT_EQ(result.issues[2].message, q("Keyword field has 101 characters; the limit is 100."));
    EXPECT_EQ(result.issues[2].field, keywords);
    // Exactly 100 characters still pass; the limit itself is allowed.
    EXPECT_EQ(MetadataTools::validateFields(QString(), QString(), QString(100, u'k')).issues.size(),
              0);
}

TEST(MetadataRulesTest, AbsentFieldsAreNeitherCheckedNorCounted) {
    const MetadataValidation none = MetadataTools::validateFields({}, {}, {});
    EXPECT_TRUE(none.issues.isEmpty());
    EXPECT_TRUE(none.counts.isEmpty());
    // QString() is a field that is present but empty, so it is counted as 0, while {} leaves the
    // field out of the counts.
    const MetadataValidation emptyTitle = MetadataTools::validateFields(QString(), {}, {});
    EXPECT_TRUE(emptyTitle.issues.isEmpty());
    EXPECT_EQ(emptyTitle.counts, (QMap<MetadataField, qint64>{{name, 0}}));
}

TEST(MetadataRulesTest, CommaRulesFindSpacesAndEmptyEntries) {
    // All space findings come before all empty-entry findings, wherever they stand in the text.
    // The snippet is a comma, one space and the entry without leading spaces or tabs or trailing
    // space; a newline stays in it. An entry of spaces only gives both kinds, as in "a, ,b". A
    // leading space before the first entry follows no comma and is not reported, and a blank field
    // gives no finding at all.
    const std::pair<const char*, QList<Finding>> cases[] = {
        {"a,b", {}},
        {"a, b", {{keywords, Kind::spaceAfterComma, ", b"}}},
        {" a,b", {}},
        {"a,\tb c ", {{keywords, Kind::spaceAfterComma, ", b c"}}},
        {"a,\nb", {{keywords, Kind::spaceAfterComma, ", \nb"}}},
        {"a,\u3000b", {{keywords, Kind::spaceAfterComma, ", b"}}},
        {"a,,b", {{keywords, Kind::emptyKeyword, ",,"}}},
        {"a,b,", {{keywords, Kind::emptyKeyword, "trailing comma"}}},
        {",a", {{keywords, Kind::emptyKeyword, ",,"}}},
        {"a,,,b", {{keywords, Kind::emptyKeyword, ",,"}, {keywords, Kind::emptyKeyword, ",,"}}},
        {"a, ,b", {{keywords, Kind::spaceAfterComma, ", "}, {keywords, Kind::emptyKeyword, ",,"}}},
        {"", {}},
        {"   ", {}},
        {" \n ", {}},
        {",",
         {{keywords, Kind::emptyKeyword, ",,"}, {keywords, Kind::emptyKeyword, "trailing comma"}}},
        {"a, b,,c, ",
         {{keywords, Kind::spaceAfterComma, ", b"},
          {keywords, Kind::spaceAfterComma, ", "},
          {keywords, Kind::emptyKeyword, ",,"},
          {keywords, Kind::emptyKeyword, "trailing comma"}}},
    };
    for (const auto& [text, expected] : cases) {
        expectFindings(MetadataTools::commaRules(q(text)), expected, text);
    }
}

TEST(MetadataRulesTest, CommaMessagesAreExact) {
    // The entries are "a", " b", " ", "c" and "". The third is reported twice, once for its space
    // with nothing between the quotes and once as empty; the last is the trailing comma.
    const QList<MetadataIssue> issues = MetadataTools::commaRules(q("a, b, ,c,"));
    ASSERT_EQ(issues.size(), 4);
    EXPECT_EQ(issues[0].message, q("Remove the space after the comma before “b”: it costs a "
                                   "character and Apple ignores it."));
    EXPECT_EQ(issues[1].message, q("Remove the space after the comma before “”: it costs a "
                                   "character and Apple ignores it."));
    EXPECT_EQ(issues[2].message, q("Remove the empty entry between two commas."));
    EXPECT_EQ(issues[3].message,
              q("Remove the trailing comma: it costs a character and indexes nothing."));
}

TEST(MetadataRulesTest, RepeatRulesFollowTheFieldsAndWordOrder) {
    struct Case {
        const char* title;
        const char* subtitle;
        const char* keywordField;
        QList<Finding> expected;
    };
    // Words are read from title to subtitle to keyword field, each compared with what came
    // earlier. Repeats inside the title or inside the subtitle are not reported; inside the
    // keyword field they are, once per word. An exact match wins over a plural one: with "Notes"
    // as title and "Note Notes" as subtitle, "note" in the keyword field is a repeated word.
    // Filler words and numbers never count, and hyphens split words as spaces do.
    const Case cases[] = {
        {"Photo Editor",
         nullptr,
         "photo,photos,editor",
         {{keywords, Kind::repeatedWord, "photo"},
          {keywords, Kind::pluralDuplicate, "photos"},
          {keywords, Kind::repeatedWord, "editor"}}},
        {nullptr, nullptr, "cat,cats", {{keywords, Kind::pluralDuplicate, "cats"}}},
        {"Photo Photo", nullptr, nullptr, {}},
        {"Cats Cat", "Dog Dogs", nullptr, {}},
        {nullptr, nullptr, "photo,photo,photo", {{keywords, Kind::repeatedWord, "photo"}}},
        {"The App", nullptr, "the,app,2024,2024", {}},
        {"Grátis", nullptr, "gratis,grátis", {}},
        {"Photo",
         "Photo",
         "photo",
         {{subtitle, Kind::repeatedWord, "photo"}, {keywords, Kind::repeatedWord, "photo"}}},
        {"Photo",
         nullptr,
         "photos,photo",
         {{keywords, Kind::pluralDuplicate, "photos"}, {keywords, Kind::repeatedWord, "photo"}}},
        {"Photos", "Photo", nullptr, {{subtitle, Kind::pluralDuplicate, "photo"}}},
        {"Notes",
         "Note Notes",
         "notes,note",
         {{subtitle, Kind::pluralDuplicate, "note"},
          {subtitle, Kind::repeatedWord, "notes"},
          {keywords, Kind::repeatedWord, "notes"},
          {keywords, Kind::repeatedWord, "note"}}},
        {"Photo-Editor",
         nullptr,
         "PHOTO editor",
         {{keywords, Kind::repeatedWord, "photo"}, {keywords, Kind::repeatedWord, "editor"}}},
    };
    for (const Case& c : cases) {
        // A null pointer in the table stands for an absent field, not for an empty one.
        const auto optional = [](const char* text) {
            return text ? std::optional<QString>(q(text)) : std::nullopt;
        };
        const QList<MetadataIssue> issues = MetadataTools::repeatRules({
            {name, optional(c.title)},
            {subtitle, optional(c.subtitle)},
            {keywords, optional(c.keywordField)},
        });
        const QString context =
            QStringLiteral("%1 | %2 | %3")
                .arg(q(c.title ? c.title : "-"), q(c.subtitle ? c.subtitle : "-"),
                     q(c.keywordField ? c.keywordField : "-"));
        // The temporary byte array lives until the call has returned, so the pointer stays valid
        // inside the helper.
        expectFindings(issues, c.expected, context.toUtf8().constData());
    }
}

TEST(MetadataRulesTest, RepeatMessagesNameWhereTheWordStands) {
    const MetadataValidation result =
        MetadataTools::validateFields(q("Photo Editor"), q("Editors"), q("photo,photos,x,x"));
    QStringList messages;
    for (const MetadataIssue& issue : result.issues) {
        messages.append(issue.message);
    }
    // A message names the earlier form and the place it was found. "Editors" and "photos" have no
    // exact match before them and are reported as plurals, while the second "x" has no other field
    // to point to.
    EXPECT_EQ(messages,
              (QStringList{
                  q("“editors” duplicates “editor” in the title. Apple matches the singular and "
                    "plural from one of them."),
                  q("“photo” is already in the title. Apple indexes each word once, so the "
                    "repeat adds nothing."),
                  q("“photos” duplicates “photo” in the title. Apple matches the singular and "
                    "plural from one of them."),
                  q("“x” is already earlier in the keyword field. Apple indexes each word once, "
                    "so the repeat adds nothing."),
              }));
    const QList<MetadataIssue> cats = MetadataTools::validateFields({}, {}, q("cat,cats")).issues;
    ASSERT_EQ(cats.size(), 1);
    EXPECT_EQ(cats[0].message, q("“cats” duplicates “cat” earlier in the keyword field. Apple "
                                 "matches the singular and plural from one of them."));
    // With no title given, the subtitle is the earliest place the word stands, and the message
    // names it.
    const QList<MetadataIssue> subtitleFirst =
        MetadataTools::validateFields({}, q("Timer"), q("timer")).issues;
    ASSERT_EQ(subtitleFirst.size(), 1);
    EXPECT_TRUE(subtitleFirst[0].message.contains(q("already in the subtitle.")));
}

TEST(MetadataRulesTest, ValidationOrdersLengthThenCommaThenRepeatFindings) {
    const MetadataValidation result = MetadataTools::validateFields(
        q("Photo Editor Pro Camera Studio X"), q("Editor"), q("photo, editor,,"));
    QList<Kind> kinds;
    for (const MetadataIssue& issue : result.issues) {
        kinds.append(issue.kind);
    }
    // The title is 32 characters long. ",," at the end gives two empty-entry findings, one between
    // the commas and one for the trailing comma. The three repeats are "editor" in the subtitle,
    // then "photo" and "editor" in the keyword field.
    EXPECT_EQ(kinds, (QList<Kind>{Kind::tooLong, Kind::spaceAfterComma, Kind::emptyKeyword,
                                  Kind::emptyKeyword, Kind::repeatedWord, Kind::repeatedWord,
                                  Kind::repeatedWord}));
    EXPECT_EQ(result.counts,
              (QMap<MetadataField, qint64>{{name, 32}, {subtitle, 6}, {keywords, 15}}));
}

TEST(MetadataRulesTest, ChangeKeepsOnlyWhatConcernsTheFieldsItSets) {
    const QString longTitle = q("Photo Editor and Camera Studio X"); // 32 characters
    struct Case {
        LocaleChange change;
        QList<Finding> expected;
    };
    // The live title is too long, but that goes unreported unless the change sets a title.
    // Replacing the subtitle "Live" also removes the repeat of "live". Findings in a later field
    // are kept when an earlier one is set: a new title still brings up "live", which stands in the
    // subtitle and the keyword field. A change that sets nothing yields no findings.
    const Case cases[] = {
        {{q("en-US"), {}, {}, q("photo,filter"), q("en-US")},
         {{keywords, Kind::repeatedWord, "photo"}}},
        {{q("en-US"), {}, q("Editors Camera"), {}, q("en-US")},
         {{subtitle, Kind::pluralDuplicate, "editors"},
          {subtitle, Kind::repeatedWord, "camera"},
          {keywords, Kind::repeatedWord, "camera"}}},
        {{q("en-US"), q("Photo Editor"), {}, {}, q("en-US")},
         {{keywords, Kind::repeatedWord, "live"}}},
        {{q("en-US"), {}, {}, {}, q("en-US")}, {}},
    };
    for (const Case& c : cases) {
        const MetadataValidation result =
            MetadataTools::validateMetadata(c.change, longTitle, q("Live"), q("camera,live"));
        // Held in a named variable because constData() points into it and is used again after the
        // call.
        const QByteArray context = QJsonDocument(c.change.toJson()).toJson();
        expectFindings(result.issues, c.expected, context.constData());
        // Counts cover all three fields, with live texts filling in for those the change leaves
        // out.
        EXPECT_EQ(result.counts.size(), 3) << context.constData();
    }
}

TEST(MetadataRulesTest, RulesTextIsTheSevenSentences) {
    // The wording and the order are both fixed, so any edit to a sentence has to be made here as
    // well. The limits in it are the same 30, 30 and 100 that the length checks apply.
    EXPECT_EQ(
        MetadataTools::metadataRulesText(),
        (QStringList{
            q("Title (name): at most 30 characters."),
            q("Subtitle: at most 30 characters."),
            q("Keyword field: at most 100 characters, separated by commas with no space "
              "after a comma."),
            q("No word repeated across the title, subtitle and keyword field, or within the "
              "keyword field: Apple indexes each word once."),
            q("No plural of a word already present (for example \"prompter\" and "
              "\"prompters\"): Apple matches both from one."),
            q("Words like \"app\", \"free\", \"the\" or \"for\" are ignored by Apple and never "
              "count as repeats."),
            q("Metadata made for one locale is published only to that locale; every locale "
              "needs its own, even one in the same language."),
        }));
}

TEST(MetadataRulesTest, ValuesRoundTripThroughJson) {
    const MetadataValidation validation =
        MetadataTools::validateFields(QString(34, u'a'), {}, q("photo, photo"));
    const QJsonObject json = validation.toJson();
    // The subtitle was absent, so it has no key at all rather than a count of 0.
    EXPECT_EQ(json.value(u"counts").toObject(),
              (QJsonObject{{QStringLiteral("name"), 34}, {QStringLiteral("keywords"), 12}}));
    EXPECT_EQ(json.value(u"issues").toArray().at(0).toObject().value(u"kind").toString(),
              q("too_long"));
    EXPECT_EQ(MetadataValidation::fromJson(json), validation);

    // Absent and empty have to survive the trip as different values: the subtitle has no key in
    // the JSON, while the keyword field is set to an empty text.
    const LocaleChange change{q("pt-BR"), q("Título"), {}, q(""), q("en-US")};
    EXPECT_FALSE(change.toJson().contains(u"subtitle"));
    EXPECT_EQ(LocaleChange::fromJson(change.toJson()), change);
}

TEST(MetadataRulesTest, DecodingFailsOnMissingMembersAndUnknownRawValues) {
    // Each text is well-formed JSON with one thing wrong. The title's raw value is "name", so
    // "title" is unknown both as a field and as a key of the counts. Kinds are written with
    // underscores, so "tooLong" fails, and a count given as a string is not converted. Leaving out
    // the message, the issues or the counts fails as well.
    const char* bad[] = {
        R"({"issues":[{"field":"title","kind":"too_long","snippet":"","message":""}],"counts":{}})",
        R"({"issues":[{"field":"name","kind":"tooLong","snippet":"","message":""}],"counts":{}})",
        R"({"issues":[{"field":"name","kind":"too_long","snippet":""}],"counts":{}})",
        R"({"issues":[],"counts":{"title":3}})",
        R"({"issues":[],"counts":{"name":"3"}})",
        R"({"counts":{}})",
        R"({"issues":[]})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(MetadataValidation::fromJson(parseJsonObject(text)), DecodingError) << text;
    }
    // planLocale is required, unlike the three text fields.
    EXPECT_THROW(LocaleChange::fromJson(parseJsonObject(R"({"locale":"en-US"})")), DecodingError);
    // A null name reads the same as a missing one, and unknown members are ignored.
    EXPECT_EQ(LocaleChange::fromJson(parseJsonObject(
                  R"({"locale":"en-US","planLocale":"en-US","name":null,"extra":1})")),
              (LocaleChange{q("en-US"), {}, {}, {}, q("en-US")}));
}

TEST(MetadataRulesTest, MismatchedChangesIgnoreLetterCase) {
    const LocaleChange madeForEnglish{q("pt-BR"), q("x"), {}, {}, q("en-US")};
    const LocaleChange caseOnly{q("pt-BR"), q("x"), {}, {}, q("pt-br")};
    // A change is mismatched when its locale and planLocale differ by more than letter case.
    // "pt-BR" and "pt-br" agree, so both copies of caseOnly are left out and only the change
    // planned for "en-US" remains.
    EXPECT_EQ(mismatchedLocaleChanges({caseOnly, madeForEnglish, caseOnly}),
              QList<LocaleChange>{madeForEnglish});
    EXPECT_TRUE(mismatchedLocaleChanges({}).isEmpty());
}

} // namespace
} // namespace vantora
