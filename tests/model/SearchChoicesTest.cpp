/*
 * Pins the searches a user has added or removed by hand. Both lists keep texts as typed but
 * compare them by a normal form that ignores case and extra spaces, and a form moves from one list
 * to the other when the user changes their mind. The tests also cover turning texts into
 * candidates and the stored JSON, where a single object is read strictly and a map of them
 * leniently.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "model/SearchChoices.h"
#include "platform/JsonDecode.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

TEST(SearchChoicesTest, EachNormalFormLivesInOneListOnce) {
    struct Step {
        bool add;
        QStringList texts;
    };
    struct Case {
        const char* what;
        SearchChoices start;
        QList<Step> steps;
        SearchChoices expected;
    };
    // A text whose form is already in the target list leaves the first spelling in place, but one
    // that moves across takes the newest spelling, outer spaces included. The last case starts
    // from a state that add would not produce: removing TIDE must take out both Tide and tide and
    // leave only moon.
    const Case cases[] = {
        {"a second spelling of an added search is not added",
         {},
         {{true, {u"Photo Editor"_s}}, {true, {u"photo  editor"_s, u"photo\teditor"_s}}},
         {{u"Photo Editor"_s}, {}}},
        {"adding takes a removed search out in any case and keeps the new spelling",
         {{u"habit"_s}, {u"Photo Editor"_s, u"notes"_s}},
         {{true, {u"PHOTO editor"_s}}},
         {{u"habit"_s, u"PHOTO editor"_s}, {u"notes"_s}}},
        {"removing moves it back the same way",
         {{u"habit"_s, u"PHOTO editor"_s}, {u"notes"_s}},
         {{false, {u" photo editor "_s}}},
         {{u"habit"_s}, {u"notes"_s, u" photo editor "_s}}},
        {"texts without words change nothing",
         {{u"a"_s}, {u"b"_s}},
         {{true, {u"   "_s, QString()}}, {false, {u"\t\n"_s}}},
         {{u"a"_s}, {u"b"_s}}},
        {"every copy of the form leaves the other list",
         {{u"Tide"_s, u"tide"_s, u"moon"_s}, {}},
         {{false, {u"TIDE"_s}}},
         {{u"moon"_s}, {u"TIDE"_s}}},
    };
    for (const Case& c : cases) {
        SearchChoices choices = c.start;
        for (const Step& step : c.steps) {
            if (step.add) {
                choices.add(step.texts);
            } else {
                choices.remove(step.texts);
            }
        }
        // The lists are compared in order, so a text that moves must land at the end of its new
        // list.
        EXPECT_EQ(choices.added, c.expected.added) << c.what;
        EXPECT_EQ(choices.removed, c.expected.removed) << c.what;
    }
}

TEST(SearchChoicesTest, NormalizeAndCandidates) {
    // A blank text yields the empty form here and is not dropped, whereas add and remove skip such
    // texts.
    EXPECT_EQ(SearchChoices::normalize({u"  "_s, u"Photo   Editor"_s, u"photo editor"_s}),
              (QSet<QString>{QString(), u"photo editor"_s}));

    EXPECT_TRUE(SearchChoices::candidates({}, u"us"_s).isEmpty());
    // Duplicates are kept: two equal texts give two equal candidates, with the text exactly as
    // typed and not normalized.
    const QList<Candidate> two = SearchChoices::candidates({u"Tide"_s, u"Tide"_s}, u"gb"_s);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], two[1]);
    EXPECT_EQ(two[0].text, u"Tide"_s);
    EXPECT_EQ(two[0].country, u"gb"_s);
    EXPECT_EQ(two[0].source, u"U"_s);
    EXPECT_EQ(two[0].origins, QStringList{u"user"_s});
    // These are tested for presence, so even a value of 0 would fail: a search typed by the user
    // comes with no measurements.
    EXPECT_FALSE(two[0].popularity || two[0].difficulty || two[0].rank);
}

TEST(SearchChoicesTest, JsonNeedsBothLists) {
    const SearchChoices choices{{u"a"_s, u"b"_s}, {u"c"_s}};
    EXPECT_EQ(SearchChoices::fromJson(choices.toJson()), choices);
    // An unknown key is ignored, but both lists must be there even when empty.
    EXPECT_EQ(SearchChoices::fromJson(
                  QJsonDocument::fromJson(R"({"added":[],"removed":["x"],"other":1})").object()),
              (SearchChoices{{}, {u"x"_s}}));
    // A missing list, a null list and an element that is not text all throw; none of them is read
    // as an empty list.
    for (const char* text : {R"({"added":["a"]})", R"({"added":["a"],"removed":null})",
                             R"({"added":[1],"removed":[]})"}) {
        EXPECT_THROW(SearchChoices::fromJson(QJsonDocument::fromJson(text).object()), DecodingError)
            << text;
    }
}

TEST(SearchChoicesTest, StoredMapKeepsTheEntriesThatRead) {
    // Each entry stands alone: gb lacks its removed list, de is an array and fr is null, so these
    // are dropped while US is kept under its lower-case key.
    const QByteArray data =
        R"({"US":{"added":["a"],"removed":[]},"gb":{"added":["b"]},"de":[],"fr":null})";
    EXPECT_EQ(SearchChoices::mapFromJson(data),
              (QMap<QString, SearchChoices>{{u"us"_s, SearchChoices{{u"a"_s}, {}}}}));
    for (const QByteArray& unreadable : {QByteArray(), QByteArray("not json"), QByteArray("[]")}) {
        EXPECT_TRUE(SearchChoices::mapFromJson(unreadable).isEmpty()) << unreadable.toStdString();
    }
}

} // namespace
} // namespace vantora
