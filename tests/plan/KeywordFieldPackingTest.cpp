/*
 * Checks how searches with weights become a comma-separated keyword field of limited length.
 * Packer::pack splits the searches into words, scores and ranks them, and either places each
 * distinct word or reports why it was dropped; it also tells which searches the title, subtitle
 * and field cover together. Packer::packAndFill takes such a Result and uses the room left, first
 * for words of a live field, then for words of further searches. Packer::wordSource looks a
 * search's words up in the same places. Several tests set the limit to the exact length of the
 * expected field, so a count that is off by one fails.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "plan/Packer.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using Packer::Result;
using Packer::WeightedSearch;
using Packer::WordSource;

using test::q;
using test::words;

const QString kTitle = QStringLiteral("Lumo: Photo Editor");

// The limit of 20 is met exactly: "collage,maker" takes 13 characters, "picture" would make 21 and
// is passed over, and "frames", next in rank, makes 20.
Result packedCollage() {
    const QList<WeightedSearch> searches = {
        {q("photo collage maker"), 3}, {q("collage maker"), 2}, {q("free collages"), 0.5},
        {q("picture frames"), 1},      {q("frame"), 1},
    };
    return Packer::pack(searches, kTitle, QString(), 20);
}

TEST(KeywordFieldPackingTest, PacksTheHeaviestWordsAndTellsWhatItLeftOut) {
    const Result result = packedCollage();
    EXPECT_EQ(result.field, q("collage,maker,frames"));
    EXPECT_EQ(result.words, words({"collage", "maker", "frames"}));
    EXPECT_EQ(result.droppedInTitle, words({"photo"}));
    EXPECT_EQ(result.droppedStopwords, words({"free"}));
    EXPECT_EQ(result.droppedDuplicates, words({"collages", "frame"}));
    EXPECT_EQ(result.droppedNoRoom, words({"picture"}));
    // A search is covered when each of its words is a stop word or stands in the title or field in
    // some form: "free collages" needs only "collage", and "frame" is met by "frames". "picture
    // frames" fails on "picture" alone.
    EXPECT_EQ(result.covered,
              words({"photo collage maker", "collage maker", "free collages", "frame"}));
    EXPECT_EQ(result.uncovered, words({"picture frames"}));
    EXPECT_TRUE(result.filled.isEmpty());
    EXPECT_TRUE(result.filledCovers.isEmpty());
}

TEST(KeywordFieldPackingTest, RanksByScoreThenByFirstSeen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QList<WeightedSearch> searches;
        QStringList expected;
    };
    // A word's score is the sum over its occurrences. In the first case "offline" gets 1 + 1 = 2
    // against 1 for "maps"; in the fourth "grid" gets 2, ahead of "layout" with 1.5 and "photo"
    // with 1. In the last, "editor" gets 1 + 1.5 = 2.5 and passes "editors" with 2, which would
    // not happen if both forms shared one score.
    const Case cases[] = {
        {"a weight of 0 still counts 1",
         {{q("maps offline"), 1}, {q("offline"), 0}},
         words({"offline", "maps"})},
        {"equal scores keep first-seen order",
         {{q("maps offline"), 1}},
         words({"maps", "offline"})},
        {"not a number counts 1",
         {{q("zoom"), nan}, {q("maps offline"), 1}, {q("maps"), -5}},
         words({"maps", "zoom", "offline"})},
        {"a repeated word gains twice",
         {{q("grid photo grid"), 1}, {q("layout"), 1.5}},
         words({"grid", "layout", "photo"})},
        {"exact words score apart",
         {{q("editors"), 2}, {q("editor"), 1}, {q("editor"), 1.5}},
         words({"editor"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Packer::pack(c.searches, QString(), QString(), 100).words, c.expected) << c.name;
    }
    // "editor" outscores "editors", so the plural is the duplicate.
    EXPECT_EQ(Packer::pack(cases[4].searches, QString(), QString(), 100).droppedDuplicates,
              words({"editors"}));
}

TEST(KeywordFieldPackingTest, EdgeCasesOfPacking) {
    const Result empty = Packer::pack({}, kTitle, QString(), 100);
    EXPECT_EQ(empty, Result{});

    // Stop test before the title test; every title word covers its search.
    const Result titled =
        Packer::pack({{q("the photo editors"), 5}, {q("photo editor"), 1}, {q("photo editor"), 1}},
                     q("The Photo Editor"), q("Retouch"), 100);
    EXPECT_EQ(titled.droppedStopwords, words({"the"}));
    // The plural matches the title's "Editor", yet both forms are reported, because dropped words
    // are listed by their exact form.
    EXPECT_EQ(titled.droppedInTitle, words({"photo", "editors", "editor"}));
    EXPECT_EQ(titled.field, QString());
    // The search given twice is listed twice: covered follows the input list and does not merge
    // equal searches.
    EXPECT_EQ(titled.covered, words({"the photo editors", "photo editor", "photo editor"}));

    // A word longer than the limit does not stop later words; a dropped plural reserves nothing.
    const Result tight =
        Packer::pack({{q("extraordinarily boxes"), 3}, {q("box"), 1}}, QString(), QString(), 4);
    EXPECT_EQ(tight.droppedNoRoom, words({"extraordinarily", "boxes"}));
    EXPECT_EQ(tight.field, q("box"));
    EXPECT_EQ(tight.covered, words({"box"}));
    EXPECT_EQ(tight.uncovered, words({"extraordinarily boxes"}));

    const Result none =
        Packer::pack({{q("maps"), 1}, {q("for the"), 1}, {q(""), 1}}, QString(), QString(), 0);
    EXPECT_EQ(none.field, QString());
    EXPECT_EQ(none.droppedNoRoom, words({"maps"}));
    // Neither "for the" nor the empty search has a word that needs a place, so both count as
    // covered even with no room at all.
    EXPECT_EQ(none.covered, words({"for the", ""}));
    EXPECT_EQ(none.uncovered, words({"maps"}));
}

TEST(KeywordFieldPackingTest, LimitCountsUserPerceivedCharacters) {
    // "q̇" has no composed form: two UTF-16 units, one character.
    const QString dotted = q("q\xCC\x87q\xCC\x87q\xCC\x87");
    // The limit fits exactly: three characters, a comma and "ab" make 6. Counted in UTF-16 units,
    // the first word alone would use up all 6 and "ab" would be dropped.
    const Result result = Packer::pack({{dotted, 2}, {q("ab"), 1}}, QString(), QString(), 6);
    EXPECT_EQ(result.words, (QStringList{dotted, q("ab")}));
    EXPECT_EQ(result.field.size(), 9);
}

// Tamil's own rule, independent of the program's counter: every letter starts a character and
// every sign (vowel sign, virama) joins the one before; the Tamil virama links no conjuncts.
qsizetype tamilCharacters(const QString& text) {
    // Going unit by unit is enough here because Tamil letters and signs each take one UTF-16 unit.
    // Commas are not marks, so they count too.
    qsizetype count = 0;
    for (const QChar unit : text) {
        count += unit.isMark() ? 0 : 1;
    }
    return count;
}

TEST(KeywordFieldPackingTest, IndicWordsFillTheFieldToItsLimitAndNoFurther) {
    const QStringList tamil = words({
        "புகைப்படம்", "எடிட்டர்", "வீடியோ", "இசை",    "படம்",    "கேமரா",      "அழகு",
        "வடிவம்",    "நிறம்",    "ஒளி",    "வரைபடம்", "கலை",     "நினைவு",    "பயணம்",
        "உணவு",      "கதை",      "பாடல்",  "நடனம்",   "விளையாட்டு", "செய்தி",
    });
    // The weights fall from 100 to 81 without ties, so the ranking must repeat the list order and
    // the packed words can be compared with the list directly.
    QList<WeightedSearch> searches;
    for (qsizetype index = 0; index < tamil.size(); ++index) {
        searches.append({tamil[index], double(100 - index)});
    }
    // All twenty make 87 characters (127 UTF-16 units).
    EXPECT_EQ(Packer::pack(searches, QString(), QString(), 100).words, tamil);
    const Result result = Packer::pack(searches, QString(), QString(), 60);
    EXPECT_LE(tamilCharacters(result.field), 60);
    // Without a dropped word the loop below would check nothing and still pass.
    ASSERT_FALSE(result.droppedNoRoom.isEmpty());
    // Each dropped word is tried against the finished field, which shows that no room was left
    // that one of them could have used.
    for (const QString& word : result.droppedNoRoom) {
        EXPECT_GT(tamilCharacters(result.field + u',' + word), 60) << word.toStdString();
    }
    // Every word is either packed or reported as having no room; none may vanish or be taken for a
    // form of another.
    EXPECT_EQ(result.words.size() + result.droppedNoRoom.size(), tamil.size());
}

TEST(KeywordFieldPackingTest, ALetterThatJoinsWhatFollowsTakesTheCommaIntoItsCharacter) {
    // Malayalam's dot reph stands before the letter it belongs to and joins whatever follows:
    // at the end of a word it is a character of its own, before a comma it takes the comma in.
    const QString reph = QStringLiteral("\u0D15\u0D4E");
    ASSERT_EQ(Packer::tokenize(reph), QStringList{reph});
    // "കൎ,ab" is four characters, one fewer than its parts counted apart.
    const Result packed = Packer::pack({{reph, 2}, {q("ab"), 1}}, QString(), QString(), 4);
    EXPECT_EQ(packed.words, (QStringList{reph, q("ab")}));
    EXPECT_TRUE(packed.droppedNoRoom.isEmpty());
    // One letter more makes five characters, so the joined comma saves exactly one place and no
    // more.
    EXPECT_EQ(Packer::pack({{reph, 2}, {q("abc"), 1}}, QString(), QString(), 4).droppedNoRoom,
              words({"abc"}));

    // The same joining has to be counted when a field is extended: counted apart, the parts would
    // come to 8 and "cd" would be refused at the limit of 7.
    Result first;
    first.field = reph;
    first.words = {reph};
    const Result filled =
        Packer::packAndFill(first, {{q("ab"), 1}, {q("cd"), 1}}, QString(), QString(), QString(), 7);
    // "കൎ,ab,cd" is seven characters.
    EXPECT_EQ(filled.field, reph + q(",ab,cd"));
}

TEST(KeywordFieldPackingTest, PackedWordsFromOutsideCompareComposed) {
    // A draft kept "café" decomposed; the searches' tokens are composed.
    Result first;
    // The kept word is matched in composed form but not rewritten: the field comes back in its
    // decomposed spelling, and "Café" is covered without adding a word.
    first.field = q("cafe\xCC\x81");
    first.words = {first.field};
    const Result filled =
        Packer::packAndFill(first, {{q("Café"), 1}}, QString(), QString(), QString(), 100);
    EXPECT_TRUE(filled.filled.isEmpty());
    EXPECT_EQ(filled.field, first.field);
    EXPECT_EQ(filled.filledCovers, words({"Café"}));
    EXPECT_EQ(Packer::wordSource(q("café"), first, QString(), QString()),
              (QList<std::pair<QString, WordSource>>{{q("café"), WordSource::keywordField}}));
}

TEST(KeywordFieldPackingTest, FillAddsLiveWordsFirstThenFillWords) {
    Result first;
    first.field = q("collage,maker,frames");
    first.words = words({"collage", "maker", "frames"});
    first.uncovered = words({"picture frames"});
    first.filledCovers = words({"stale"});
    const QList<WeightedSearch> fill = {
        {q("sticker maker"), 2}, {q("grid layout"), 1}, {q("layouts"), 1}};
    // The first field takes 20 of the 33 characters. Of the live words, "photo" is in the title,
    // "collage" is already packed, "grid" brings the length to 25, and "stickers" would make 34.
    // The fill word "sticker" then makes exactly 33, so nothing is left for "layout".
    const Result result =
        Packer::packAndFill(first, fill, q("photo,collage,grid,stickers"), kTitle, QString(), 33);
    EXPECT_EQ(result.field, q("collage,maker,frames,grid,sticker"));
    EXPECT_EQ(result.words, words({"collage", "maker", "frames", "grid", "sticker"}));
    EXPECT_EQ(result.filled, words({"grid", "sticker"}));
    // The stale entry is gone because the list is rebuilt on each fill. "grid layout" is missing
    // since only one of its words found a place.
    EXPECT_EQ(result.filledCovers, words({"sticker maker"}));
    EXPECT_EQ(result.uncovered, words({"picture frames"}));

    // Nothing to add: only the fill covers are reset.
    Result unchanged = first;
    unchanged.filledCovers.clear();
    EXPECT_EQ(Packer::packAndFill(first, {}, QString(), kTitle, QString(), 33), unchanged);
}

TEST(KeywordFieldPackingTest, FillSkipsSecondFormsAndListsOnlySearchesWithContent) {
    Result first;
    first.field = q("grid");
    first.words = words({"grid"});
    const QList<WeightedSearch> fill = {
        {q("the best"), 5}, {q("grid maps"), 1}, {q("photo"), 1}, {q("maps maps"), 1}};
    // "grids" is a second form of a packed word, "photos" of a title word, and the second "map"
    // repeats the one just added, so only "map" is new. The fill word "maps" then counts as
    // present.
    const Result result =
        Packer::packAndFill(first, fill, q("grids,photos,map,map"), kTitle, QString(), 100);
    EXPECT_EQ(result.filled, words({"map"}));
    EXPECT_EQ(result.field, q("grid,map"));
    // "the best" is left out although it lacks nothing: it consists of stop words only. This
    // differs from the covered list of pack, which does name such searches.
    EXPECT_EQ(result.filledCovers, words({"grid maps", "photo", "maps maps"}));

    // From an empty field the first word stands alone.
    const Result fromEmpty =
        Packer::packAndFill(Result{}, {{q("zoom"), 1}}, QString(), QString(), QString(), 4);
    // The four letters use the whole limit, so a comma put before the first word would have kept
    // it out.
    EXPECT_EQ(fromEmpty.field, q("zoom"));
    EXPECT_EQ(fromEmpty.filled, words({"zoom"}));
}

TEST(KeywordFieldPackingTest, WordSourceTellsWhereEachWordStands) {
    Result packed;
    packed.words = words({"filter", "collage", "photo"});
    const QString subtitle = q("Retouch and crop pictures");
    using Sources = QList<std::pair<QString, WordSource>>;
    // "photo" stands in both the title and the packed words, and the title is the one reported.
    // "filters" finds the packed "filter", so other forms match here too.
    EXPECT_EQ(Packer::wordSource(q("photo filters for pictures"), packed, kTitle, subtitle),
              (Sources{{q("photo"), WordSource::title},
                       {q("filters"), WordSource::keywordField},
                       {q("for"), WordSource::ignored},
                       {q("pictures"), WordSource::subtitle}}));
    // The answer has one entry per word in the order of the search, so "video" appears twice.
    EXPECT_EQ(Packer::wordSource(q("free video editor video"), packed, kTitle, subtitle),
              (Sources{{q("free"), WordSource::ignored},
                       {q("video"), WordSource::missing},
                       {q("editor"), WordSource::title},
                       {q("video"), WordSource::missing}}));
    EXPECT_TRUE(Packer::wordSource(QString(), packed, kTitle, subtitle).isEmpty());
    EXPECT_EQ(Packer::wordSource(q("Photo"), Result{}, QString(), QString()),
              (Sources{{q("photo"), WordSource::missing}}));
}

} // namespace
} // namespace vantora
