/*
 * Checks the text rules for names and descriptions: the word tables, cutting a text into words,
 * folding plurals, splitting a title, finding brand words and counting phrases. The tests go from
 * single words to whole descriptions, where the earlier rules show again: a phrase with a stop
 * word at its edge, for instance, is refused alone and is missing from the phrase counts. Tables
 * of input and expected output carry most of the cases.
 */
#include <gtest/gtest.h>

#include "plan/TextRules.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using namespace TextRules;

using test::q;
using test::words;

TEST(TextRulesTest, TablesHoldTheirWords) {
    // These sizes have to be changed together with the tables.
    EXPECT_EQ(stopWords().size(), 73);
    EXPECT_EQ(companySuffixes().size(), 13);
    EXPECT_EQ(genericAppWords().size(), 8);
    EXPECT_EQ(boilerplateMarkers().size(), 39);
    EXPECT_TRUE(stopWords().contains(q("à")));
    EXPECT_FALSE(stopWords().contains(q("A")));
    EXPECT_TRUE(genericAppWords().contains(q("aplicación")));
    // Lookups are exact: accents, plural and case all matter, so a word has to be lower-cased
    // before it is looked up.
    for (const char* absent : {"aplicacion", "applications", "App"}) {
        EXPECT_FALSE(genericAppWords().contains(q(absent))) << absent;
    }
    // QRegularExpression does not throw on a bad pattern; it would just match nothing, so validity
    // is asked for directly.
    for (const QRegularExpression* pattern :
         {&titleSeparators(), &connectorPattern(), &lineBreaks(), &phraseBreaks()}) {
        EXPECT_TRUE(pattern->isValid()) << pattern->errorString().toStdString();
    }
}

// A number or underscore removes the whole run and not just that character: "MP3", "3D" and
// "Retouch_Pro" vanish, while "Pro" standing alone stays.
TEST(TextRulesTest, TokensKeepLetterRunsAndDropRunsWithNumbersOrUnderscores) {
    const std::pair<const char*, QStringList> cases[] = {
        {"Photo-Editor 2: Retouch_Pro, MP3 Café Pro", words({"photo", "editor", "café", "pro"})},
        {"", {}},
        {"2024 100%", {}},
        {"ÉCOLE", words({"école"})},
        {"e-mail", words({"e", "mail"})},
        {"3D Scanner", words({"scanner"})},
        {"Cafe\xCC\x81 x² Ⅻ ½off", words({"café"})}, // superscript, Roman numeral, fraction
        {"photo😀editor don't", words({"photo", "editor", "don", "t"})},
        {"日本語 Straße", words({"日本語", "straße"})},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(tokens(q(text)), expected) << text;
    }
}

// A final "s" stays after "s" or "u", as in "glass" and "status", and in three-letter words such
// as "its". "ies" becomes "y" in longer words, but "pies" has four letters and loses just the "s".
TEST(TextRulesTest, FoldPluralIsCaseSensitiveAndHasNoEsRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"stories", "story"},   {"berries", "berry"}, {"games", "game"},
        {"apps", "app"},        {"ties", "tie"},      {"news", "new"},
        {"glass", "glass"},     {"status", "status"}, {"bus", "bus"},
        {"its", "its"},         {"boxes", "boxe"},    {"Stories", "Story"},
        {"STORIES", "STORIES"}, {"ies", "ies"},       {"pies", "pie"},
        {"series", "sery"},     {"cafés", "café"},    {"", ""},
    };
    for (const auto& [word, expected] : cases) {
        EXPECT_EQ(foldPlural(q(word)), q(expected)) << word;
    }
    EXPECT_EQ(foldPlurals(q("  Photo  Editors ")), q("photo editor"));
    // Only the space separates: a tab keeps two words together.
    EXPECT_EQ(foldPlurals(q("Games\tApps Stories")), q("games\tapp story"));
}

// The limit counts cuts, not pieces: 0 returns the text whole and 1 gives two pieces. An empty
// text gives one empty piece, not an empty list.
TEST(TextRulesTest, SplitKeepsEmptyPiecesAndStopsAtTheLimit) {
    const QRegularExpression comma(QStringLiteral(","));
    EXPECT_EQ(split(q("a,,b,"), comma), words({"a", "", "b", ""}));
    EXPECT_EQ(split(q("a,b,c"), comma, 0), words({"a,b,c"}));
    EXPECT_EQ(split(q("a,b,c"), comma, 1), words({"a", "b,c"}));
    EXPECT_EQ(split(q("a,b,c"), comma, 5), words({"a", "b", "c"}));
    EXPECT_EQ(split(q("abc"), comma), words({"abc"}));
    EXPECT_EQ(split(q(""), comma), words({""}));
}

TEST(TextRulesTest, SplitTitleSplitsAtTheFirstSeparatorOnly) {
    struct Case {
        const char* name;
        const char* head;
        const char* tail;
    };
    // A dash needs white space on at least one side, which keeps "Wi-Fi" whole, and a bar without
    // spaces does not split either. Later separators stay in the tail, as in "Photo Editor - Pro".
    // When nothing stands before the separator, the whole name is the head.
    const Case cases[] = {
        {"Lumo – Photo Editor", "Lumo", "Photo Editor"},
        {"Lumo: Photo Editor - Pro", "Lumo", "Photo Editor - Pro"},
        {"Lumo -Photo", "Lumo", "Photo"},
        {"Lumo- Photo", "Lumo", "Photo"},
        {"Lumo | Photo", "Lumo", "Photo"},
        {"Lumo · Photo", "Lumo", "Photo"},
        {"Lumo|Photo", "Lumo|Photo", ""},
        {"Wi-Fi Finder", "Wi-Fi Finder", ""},
        {": Lumo", ": Lumo", ""},
        {"Lumo", "Lumo", ""},
        {"  Lumo  ", "Lumo", ""},
        {"Lumo -\nPhoto", "Lumo", "Photo"},
        {"Lumo\v-\vPhoto", "Lumo", "Photo"},
        {"Lumo\u180E-\u180EPhoto", "Lumo\u180E-\u180EPhoto", ""}, // no longer white space
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitTitle(q(c.name)), (TitleParts{q(c.head), q(c.tail)})) << c.name;
    }
}

TEST(TextRulesTest, BrandWordsComeFromTheNameHeadAndTheSeller) {
    using Set = QSet<QString>;
    // "Labs" and "Inc." are dropped from the seller, and the part after the dash is not looked at.
    EXPECT_EQ(brandWords(q("Lumo – Photo Editor"), q("Lumo Labs Inc.")), Set{q("lumo")});
    // Name words keep suffix-like words; short words and the tagline do not count.
    EXPECT_EQ(brandWords(q("Café Studio Go: Editor"), q("")), (Set{q("cafe"), q("studio")}));
    // Accents are removed as well, so a word must lose its accents before it is compared with this
    // set.
    EXPECT_EQ(brandWords(q("Ox"), q("Crème Brûlée Software GmbH")), (Set{q("creme"), q("brulee")}));
    EXPECT_TRUE(brandWords(q(""), q("")).isEmpty());
}

TEST(TextRulesTest, UsablePhrasesAvoidStopWordsAtTheEdgesAndLoneLetters) {
    // Stop words may stand inside a phrase but not at either end, while a lone letter that is no
    // stop word, like "x", spoils it anywhere. A single word needs more than three letters: "maps"
    // passes and "map" does not.
    const std::pair<QStringList, bool> cases[] = {
        {words({"photo", "a", "day"}), true},
        {words({"a", "photo"}), false},
        {words({"photo", "of"}), false},
        {words({"photo", "of", "the", "day"}), false},
        {words({"map"}), false},
        {words({"maps"}), true},
        {words({"x", "ray"}), false},
        {words({"photo", "x", "ray"}), false},
        {words({"photo", "editor"}), true},
        {words({"foto", "a\xCC\x80", "noite"}), true}, // "à" written decomposed is a stop word
        {words({"a\xCC\x80", "noite"}), false},
        {{}, false},
    };
    for (const auto& [phrase, usable] : cases) {
        EXPECT_EQ(isUsablePhrase(phrase), usable) << phrase.join(u' ').toStdString();
    }
}

TEST(TextRulesTest, PhrasesCountWindowsWithinPiecesOfNonBoilerplateLines) {
    using Map = QHash<QString, int>;
    // The number is the longest window in words. Windows do not cross a sentence end, so "photos
    // share" is not counted.
    EXPECT_EQ(phrases(q("Edit photos. Share videos!"), 2), (Map{{q("edit"), 1},
                                                                {q("photos"), 1},
                                                                {q("edit photos"), 1},
                                                                {q("share"), 1},
                                                                {q("videos"), 1},
                                                                {q("share videos"), 1}}));
    const QString text = q("Edit photos in seconds\r\n"
                           "Subscriptions renew automatically\n"
                           "Preview and share\n"
                           "  \t\n"
                           "Edit photos (fast)/edit photos");
    // The first line gives "photos in seconds", but "edit photos in" ends in a stop word and the
    // full line has four words, over the limit of 3. The second and third lines add nothing.
    // Brackets and the slash cut the last line into "Edit photos", "fast" and "edit photos", which
    // brings "edit photos" to 1 + 2 = 3.
    EXPECT_EQ(phrases(text, 3), (Map{{q("edit"), 3},
                                     {q("photos"), 3},
                                     {q("edit photos"), 3},
                                     {q("seconds"), 1},
                                     {q("photos in seconds"), 1},
                                     {q("fast"), 1}}));
    EXPECT_TRUE(phrases(q("Follow us on Instagram"), 4).isEmpty());
    EXPECT_TRUE(phrases(q(""), 4).isEmpty());
}

TEST(TextRulesTest, ConnectorPatternFindsTitleAndAddressMarks) {
    // Words and address endings must be complete: "BY" matches in either case but not inside
    // "bypass" or "standby", and ".app" matches but ".apps" does not. A dash between two letters,
    // as in "wi-fi", is no connector.
    const std::pair<const char*, bool> cases[] = {
        {"Lumo - Photo", true}, {"Lumo -Photo", true}, {"photo: editor", true},
        {"rock & roll", true},  {"c++", true},         {"Photos BY Lumo", true},
        {"lumo.com", true},     {"lumo.app", true},    {"photo editor", false},
        {"bypass", false},      {"lumo.comic", false}, {"wi-fi", false},
        {"lumo.apps", false},   {"standby", false},    {"Lumo–Pro", false},
        {"by\xCC\x81", false}, // a combining mark continues the word
    };
    for (const auto& [text, matches] : cases) {
        EXPECT_EQ(connectorPattern().match(q(text)).hasMatch(), matches) << text;
    }
}

// This cut is coarser than splitTitle(): it needs no space around the mark, so "Wi-Fi Finder"
// gives "Wi" and "Lumo|Pro" gives "Lumo", names splitTitle() would leave whole. A name that begins
// with the mark has nothing before it and comes back unchanged.
TEST(TextRulesTest, BrandPartIsTheTextBeforeTheFirstDashColonOrBar) {
    const std::pair<const char*, const char*> cases[] = {
        {"Lumo – Photo Editor", "Lumo"},
        {"Lumo: Photo Editor", "Lumo"},
        {"Wi-Fi Finder", "Wi"},
        {"Lumo", "Lumo"},
        {"- Lumo", "- Lumo"},
        {"", ""},
        {"| Lumo", "| Lumo"},
        {" Lumo —Pro", "Lumo"},
        {"Lumo|Pro", "Lumo"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(brandPart(q(name)), q(expected)) << name;
    }
}

} // namespace
} // namespace vantora
