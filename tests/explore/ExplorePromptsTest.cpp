/*
 * Checks how search prompts are made from words and app names, widened into variants, and followed
 * up from the suggestions they brought. Output order matters, because a limit cuts from the end. A
 * trailing space is meaningful: "rain" and "rain " are separate prompts.
 */
#include <gtest/gtest.h>

#include "explore/ExplorePrompts.h"

namespace vantora {
namespace {

QStringList withLetters(const QString& base) {
    QStringList prompts;
    for (QChar letter : QStringView(u"abcdefghijklmnopqrstuvwxyz")) {
        prompts.append(base + u' ' + letter);
    }
    return prompts;
}

TEST(ExplorePromptsTest, CleanPromptsKeepsFirstFormsByFoldedKey) {
    // The key ignores case, accents and repeated spaces but tells one trailing space from none, so
    // the first five inputs give two prompts. The first spelling wins.
    const struct {
        QStringList prompts;
        qsizetype limit;
        QStringList expected;
    } cases[] = {
        {{"Rain", "rain", "RÁIN", "rain ", "rain  "}, 10, {"Rain", "rain "}},
        {{"", "   ", " white   noise ", "white noise "}, 10, {"white noise "}},
        {{"  white \n noise"}, 10, {"white noise"}},
        {{"a", "b", "c"}, 2, {"a", "b"}},
        {{"a"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompts.join('|').toStdString());
        EXPECT_EQ(Explore::cleanPrompts(c.prompts, c.limit), c.expected);
    }
}

TEST(ExplorePromptsTest, BasePromptsFromWordsAndNames) {
    // The whole phrase comes first, then neighbouring pairs with "for" left out, then single
    // words.
    EXPECT_EQ(Explore::promptsFromWords("White  Noise for Sleep", 8),
              QStringList({"white noise for sleep", "white noise", "noise sleep", "white", "noise",
                           "sleep"}));
    // Six tokens give no whole-phrase prompt, and the last single word falls past the limit.
    EXPECT_EQ(Explore::promptsFromWords("calm rain sounds for deep sleep", 8),
              QStringList({"calm rain", "rain sounds", "sounds deep", "deep sleep", "calm", "rain",
                           "sound", "deep"}));
    // The whole phrase and its one pair are the same text, so it appears once and leaves room for
    // "white".
    EXPECT_EQ(Explore::promptsFromWords("white noise", 2), QStringList({"white noise", "white"}));
    EXPECT_TRUE(Explore::promptsFromWords("  ", 8).isEmpty());

    // With a separator, the part before it is left out. Single words turn singular, as "babies" to
    // "baby", while the phrase keeps its form.
    EXPECT_EQ(Explore::promptsFromName("Rainy - Sleep Sounds for Babies", 8),
              QStringList({"sleep sounds for babies", "sleep", "sound", "baby"}));
    EXPECT_EQ(Explore::promptsFromName("Rainy Sleep Sounds", 8),
              QStringList({"rainy", "sleep", "sound"}));
}

TEST(ExplorePromptsTest, ExpandHintsAddsTrailingSpacesAndLetters) {
    // Two forms plus 26 letters give 28 prompts, within the limit of 48.
    EXPECT_EQ(Explore::expandHints({"white noise"}, false, 48),
              QStringList({"white noise", "white noise "}) + withLetters("white noise"));
    EXPECT_EQ(Explore::expandHints({"calm white noise machine"}, false, 48),
              QStringList({"calm white noise machine"}));
    // With false, the one-word "rain" is dropped beside longer prompts. The four-word first prompt
    // gets no letters, and they don't pass to "rain sound" instead.
    EXPECT_EQ(Explore::expandHints({"calm white noise machine", "rain", "rain sound"}, false, 48),
              QStringList({"calm white noise machine", "rain sound", "rain sound "}));
    // With true, "rain" stays, and "calm", the first word of the first prompt, is added at the
    // end.
    EXPECT_EQ(Explore::expandHints({"calm white noise machine", "rain", "for kids"}, true, 48),
              QStringList(
                  {"calm white noise machine", "rain", "rain ", "for kids", "for kids ", "calm"}));
    EXPECT_EQ(Explore::expandHints({"white noise"}, false, 5),
              QStringList({"white noise", "white noise ", "white noise a", "white noise b",
                           "white noise c"}));
    EXPECT_TRUE(Explore::expandHints({}, true, 48).isEmpty());
}

TEST(ExplorePromptsTest, FollowUpsShareASeedWordAndWereNotAsked) {
    // "Rain" and both spellings of "rain sounds" repeat group prompts once case and trailing space
    // are ignored. Words must match whole, so "rainy day" doesn't share "rain"; the five-word
    // suggestion is left out too.
    const QList<HintGroup> groups{
        {"rain ",
         {"Rain", "rain sounds", "rain sounds for deep sleep", "rain & thunder", "thunder storm",
          "rainy day", "Ocean Rain"}},
        {"rain sounds ", {"RAIN SOUNDS", "white noise"}},
        {"noise", {}},
    };
    EXPECT_EQ(Explore::followUpPrompts(groups, {"rain", "white noise"}, 12),
              QStringList({"ocean rain ", "white noise "}));
    EXPECT_EQ(Explore::followUpPrompts(groups, {"rain"}, 12), QStringList({"ocean rain "}));
    EXPECT_TRUE(Explore::followUpPrompts(groups, {"ran"}, 12).isEmpty());
}

} // namespace
} // namespace vantora
