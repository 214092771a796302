/*
 * Pins Packer's word functions with tables of input and expected output: cutting a text into
 * lower-cased words, folding a word to its singular form and recognising stop words. The tests
 * loop over their tables and stream the input into the failure message, so a failing row can be
 * told from its neighbours. The last test runs the same words through Packer and TextRules and
 * fixes where their answers differ.
 */
#include <gtest/gtest.h>

#include "plan/Packer.h"
#include "plan/TextRules.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

// A run stays if something besides numbers is in it: "mp3", "2fa" and "x²" stay, while "2024", "½"
// and "Ⅻ" go. The underscore belongs to the word, so "to_do" is one word and a lone "_" is one
// too.
TEST(PackerWordsTest, TokenizeDropsOnlyRunsMadeOfNumbers) {
    const std::pair<const char*, QStringList> cases[] = {
        {"Photo-Editor 2: MP3 Tools, to_do", words({"photo", "editor", "mp3", "tools", "to_do"})},
        {"photo,editor,2024", words({"photo", "editor"})},
        {"", {}},
        {"2024 100", {}},
        {"Wi-Fi", words({"wi", "fi"})},
        {"TODO_List\r\nX9\tHabit", words({"todo_list", "x9", "habit"})},
        {"don\xE2\x80\x99t", words({"don", "t"})},
        {"Café", words({"café"})},
        {"to _ do", words({"to", "_", "do"})},
        {"2fa a_b ½ x² Ⅻ", words({"2fa", "a_b", "x²"})},
        {"CAFE\xCC\x81🎉PRO", words({"café", "pro"})},
        {"फ\xCC\x88 फोटो📸", words({"फ\xCC\x88", "फोटो"})}, // a Latin mark on a Devanagari letter
        {"புகைப்பட எடிட்டர்", words({"புகைப்பட", "எடிட்டர்"})},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Packer::tokenize(q(text)), expected) << text;
    }
}

// Endings are cut by rule, not by dictionary, hence "sery" and "statu". Length matters: "ties" and
// "axes" have four letters and lose just the "s", while "stories" becomes "story" and "taxes"
// becomes "tax". A word of three letters, such as "gas", stays whole.
TEST(PackerWordsTest, SingularFoldsIesEsAndS) {
    const std::pair<const char*, const char*> cases[] = {
        {"stories", "story"},
        {"cities", "city"},
        {"series", "sery"},
        {"ties", "tie"},
        {"boxes", "box"},
        {"matches", "match"},
        {"dishes", "dish"},
        {"buses", "bus"},
        {"games", "game"},
        {"notes", "note"},
        {"axes", "axe"},
        {"taxes", "tax"},
        {"quizzes", "quizz"},
        {"gases", "gas"},
        {"glasses", "glass"},
        {"class", "class"},
        {"us", "us"},
        {"Apps", "App"},
        {"apps", "app"},
        {"maps", "map"},
        {"news", "new"},
        {"focus", "focu"},
        {"status", "statu"},
        {"bus", "bus"},
        {"gas", "gas"},
        {"glass", "glass"},
        {"ios", "ios"},
        {"STORIES", "STORIES"},
        {"cafés", "café"},
        {"", ""},
        {"abc\xD8\x80s", "abc\xD8\x80s"}, // U+0600 joins the "s": no final "s" to drop
    };
    for (const auto& [word, expected] : cases) {
        EXPECT_EQ(Packer::singular(q(word)), q(expected)) << word;
    }
}

TEST(PackerWordsTest, StopWordsMatchAlsoWhenFoldedAndLowerCased) {
    // Adding or dropping a stop word means changing this number too.
    EXPECT_EQ(Packer::stopWords().size(), 75);
    const std::pair<const char*, bool> cases[] = {
        {"à", true},      {"Gratis", true}, {"GRÁTIS", true}, {"grátis", true},
        {"Free", true},   {"APP", true},    {"mejor", true},  {"freeware", false},
        {"photo", false}, {"", false},      {"lo", false},    {"aplicativo", true},
    };
    for (const auto& [word, stop] : cases) {
        EXPECT_EQ(Packer::isStopWord(q(word)), stop) << word;
    }
}

// Words to be compared must be folded by the same class: "boxes" is "box" here but "boxe" in
// TextRules.
TEST(PackerWordsTest, TheTwoPipelinesDifferWhereTheyShould) {
    const QString text = q("MP3 Tools for the Status");
    EXPECT_EQ(Packer::tokenize(text), words({"mp3", "tools", "for", "the", "status"}));
    EXPECT_EQ(TextRules::tokens(text), words({"tools", "for", "the", "status"}));
    EXPECT_EQ(Packer::singular(q("status")), q("statu"));
    EXPECT_EQ(TextRules::foldPlural(q("status")), q("status"));
    EXPECT_EQ(Packer::singular(q("boxes")), q("box"));
    EXPECT_EQ(TextRules::foldPlural(q("boxes")), q("boxe"));
    EXPECT_TRUE(Packer::isStopWord(q("best")));
    EXPECT_FALSE(TextRules::stopWords().contains(q("best")));
}

} // namespace
} // namespace vantora
