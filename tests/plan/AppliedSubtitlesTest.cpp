/*
 * Tests the applied subtitles, which are kept as one JSON object under a single defaults key, with
 * "app|storefront" names and subtitle texts as values. Reading, setting, removing and encoding are
 * exercised against a defaults file in the test home, and the raw stored string is checked where
 * the format itself matters.
 */
#include <gtest/gtest.h>

#include "plan/AppliedSubtitles.h"
#include "platform/JsonDecode.h"
#include "platform/UserDefaults.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

const QString key = QString::fromUtf16(appliedSubtitlesDefaultsKey);

// Every call opens the same path, so a second object made within a test reads what the first one
// wrote.
UserDefaults freshDefaults() {
    return UserDefaults(test::TestHome::path() + QStringLiteral("/defaults.ini"));
}

TEST(AppliedSubtitlesTest, UnreadableValuesReadAsNoEntries) {
    UserDefaults defaults = freshDefaults();
    EXPECT_TRUE(appliedSubtitles(defaults).isEmpty());
    // Covers plain text, JSON of the wrong shape (array, string), an empty value and an object cut
    // off midway.
    for (const char* stored : {"not json", "[\"a\"]", "\"text\"", "", "{\"1|us\":"}) {
        defaults.setString(key, q(stored));
        EXPECT_TRUE(appliedSubtitles(defaults).isEmpty()) << stored;
    }
}

TEST(AppliedSubtitlesTest, EntriesAreKeyedByAppAndLowerCaseStorefront) {
    UserDefaults defaults = freshDefaults();
    setAppliedSubtitle(defaults, q("123"), q("US"), q("Edit photos fast"));
    setAppliedSubtitle(defaults, q("123"), q("br"), q("Fotos"));
    // "US" and "us" fold to the same key, so this replaces the first text: three writes leave two
    // entries.
    setAppliedSubtitle(defaults, q("123"), q("us"), q("Photo “studio”"));
    const QMap<QString, QString> expected{{q("123|us"), q("Photo “studio”")},
                                          {q("123|br"), q("Fotos")}};
    EXPECT_EQ(appliedSubtitles(defaults), expected);
    EXPECT_EQ(parseJsonObject(defaults.string(key)->toUtf8()).size(), 2);
    EXPECT_EQ(appliedSubtitles(freshDefaults()), expected);

    setAppliedSubtitle(defaults, q("123"), q("US"), std::nullopt);
    setAppliedSubtitle(defaults, q("123"), q("br"), std::nullopt);
    // Removing the last entry leaves an empty object under the key instead of dropping the key.
    EXPECT_EQ(defaults.string(key), q("{}"));
}

TEST(AppliedSubtitlesTest, EntriesThatAreNotTextSurviveReadsAndWrites) {
    UserDefaults defaults = freshDefaults();
    defaults.setString(key, q(R"({"1|us":"Kept","2|us":7,"3|gb":{"a":null}})"));
    EXPECT_EQ(appliedSubtitles(defaults), (QMap<QString, QString>{{q("1|us"), q("Kept")}}));
    // The write must merge into the stored object. Rebuilding it from the readable entries would
    // lose the number under "2|us" and the object under "3|gb".
    setAppliedSubtitle(defaults, q("4"), q("DE"), q("Neu"));
    // Both sides are parsed first, so member order and spacing do not matter.
    EXPECT_EQ(parseJsonObject(defaults.string(key)->toUtf8()),
              parseJsonObject(R"({"1|us":"Kept","2|us":7,"3|gb":{"a":null},"4|de":"Neu"})"));
}

TEST(AppliedSubtitlesTest, EncodingIsCompactJsonThatReadsBack) {
    EXPECT_EQ(encodeAppliedSubtitles({}), q("{}"));
    // Slashes, quotes and non-Latin text are the characters JSON escaping could alter on the way
    // back.
    const QMap<QString, QString> subtitles{{q("1|us"), q("a/b \"c\"")}, {q("2|jp"), q("写真")}};
    const QString text = encodeAppliedSubtitles(subtitles);
    EXPECT_FALSE(text.contains(u'\n'));
    UserDefaults defaults = freshDefaults();
    defaults.setString(key, text);
    EXPECT_EQ(appliedSubtitles(defaults), subtitles);
    EXPECT_EQ(appliedSubtitleKey(q("9"), q("GB")), q("9|gb"));
}

} // namespace
} // namespace vantora
