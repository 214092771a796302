/*
 * Builds the content of the keyword detail view from plain inputs and compares the texts, numbers
 * and lists it would show. The tests start from inputs(), which describes one search with no
 * lookups done, add the facts a case needs and pass the result to KeywordDetailContent::build.
 * What is absent matters as much as what is present: a lookup that is missing, still running or
 * empty leads to different texts or to an older source. The rank, the origin lines and the kind
 * names are also checked through their own functions.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "ui/keywords/KeywordDetailContent.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {
namespace {

// The facts of a search as the stores might hold them, in the United States, for the app
// "1450000001" named "Streakly: Habit Tracker" with the subtitle "Daily Habit Tracker".
class KeywordDetailContentTest : public ::testing::Test {
protected:
    // The expected texts contain "12,345 ratings" and "Mar 5", which depend on the default locale,
    // so it is fixed to US English. The old default has to be saved first, since a
    // default-constructed QLocale copies whatever is set at that moment.
    void SetUp() override {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale is shared by the whole process; left changed, it would leak into tests
    // that run later.
    void TearDown() override { QLocale::setDefault(m_locale); }

    // The default composite of 70 is relied on by the chance test, which passes the same 70 to
    // Difficulty::chance. Change both together.
    static KeywordRow row(const QString& text, bool selected = false, double composite = 70) {
        KeywordRow made;
        made.id = QUuid::createUuid();
        made.text = text;
        made.source = QStringLiteral("M");
        made.kind = QStringLiteral("generic_category");
        made.intent = 0.9;
        made.realism = 3;
        made.composite = composite;
        made.placement = QStringLiteral("keyword field");
        made.selected = selected;
        return made;
    }

    // The order of the ids is the ranking: the first id is place 1. Entry names are made from the
    // id, such as "App 1", so a test can tell a name taken from the list from one taken from the
    // app infos.
    static SearchTop top(const QStringList& ids) {
        SearchTop made;
        made.date = QStringLiteral("2026-03-05");
        for (const QString& id : ids) {
            made.entries.append({id, QStringLiteral("App ") + id, 12345, QStringLiteral("Health"),
                                 QStringLiteral("Keeps habits.")});
        }
        made.names = ids;
        made.resultCount = 120;
        return made;
    }

    // The signals are for "habit tracker", the search the popularity test shows, and carry the
    // same date as top().
    static PopularitySignals probed() {
        PopularitySignals made;
        made.term = QStringLiteral("habit tracker");
        made.minPrefix = 3;
        made.posMin = 0;
        made.posFull = 0;
        made.nFull = 8;
        made.date = QStringLiteral("2026-03-05");
        return made;
    }

    static Difficulty::Score score(int value) {
        Difficulty::Score made;
        made.value = value;
        return made;
    }

    // The shown row is also in rows, the list the word group test extends with other ticked
    // searches. The top list, difficulty, own ratings, history and popularity signals are left
    // unset, so build() sees a search that hasn't been looked up until a test fills them in.
    static KeywordDetailInputs inputs(const KeywordRow& shown) {
        KeywordDetailInputs made;
        made.row = shown;
        made.rows = {shown};
        made.storefront = QStringLiteral("us");
        // This day shows up as "Mar 5, 2026" in the text above saved results. It is the same day
        // as the date in top(), whose text leaves out the year.
        made.runCreatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        made.appId = QStringLiteral("1450000001");
        made.liveName = QStringLiteral("Streakly: Habit Tracker");
        made.subtitle = QStringLiteral("Daily Habit Tracker");
        return made;
    }

private:
    QLocale m_locale;
};

TEST_F(KeywordDetailContentTest, PopularityShowsTheEstimateOrWhyThereIsNone) {
    struct Case {
        const char* name;
        bool hasSignals;
        bool hasTop;
        bool filling;
        bool estimated;
        const char* status;
    };
    // The signals alone decide whether there is an estimate: the first case has no top list and
    // still gets one, the third has a top list and gets none. The status is empty beside an
    // estimate and otherwise says whether a lookup is running.
    const Case cases[] = {
        {"signals without a top list still estimate", true, false, false, true, ""},
        {"signals with a top list", true, true, false, true, ""},
        {"no signals while the storefront fills", false, true, true, false,
         "Checking the App Store…"},
        {"no signals and no fill", false, false, false, false, "Not looked up yet."},
    };
    for (const Case& c : cases) {
        KeywordDetailInputs given = inputs(row(QStringLiteral("habit tracker")));
        if (c.hasSignals) {
            given.suggestionSignals = probed();
        }
        if (c.hasTop) {
            given.liveTop = top({QStringLiteral("1"), QStringLiteral("2")});
        }
        given.popularityFilling = c.filling;
        const KeywordDetailContent::Popularity shown = KeywordDetailContent::build(given).popularity;
        EXPECT_EQ(shown.estimate.has_value(), c.estimated) << c.name;
        if (shown.estimate) {
            // The expected value comes from the same function with the same inputs, so this checks
            // that build() passes on the signals, the top list and the storefront, not the
            // formula. The lower bound of 5 below is the one fixed number.
            EXPECT_EQ(*shown.estimate, estimatePopularity(*given.suggestionSignals, given.liveTop,
                                                          QStringLiteral("us")))
                << c.name;
            EXPECT_GE(*shown.estimate, 5) << c.name;
        }
        EXPECT_EQ(shown.status, QString::fromUtf8(c.status)) << c.name;
    }
}

TEST_F(KeywordDetailContentTest, DifficultyAndChanceNeedTheTopListAndTheOwnRatings) {
    struct Case {
        const char* name;
        bool hasTop;
        bool hasDifficulty;
        bool hasOwnRatings;
        bool filling;
        bool showsDifficulty;
        bool showsChance;
        const char* status;
    };
    // The difficulty is shown if both it and the top list are known, and the chance needs the own
    // rating count as well. A missing rating count hides the chance without any status. While
    // filling, the status depends on how far the lookup got: without a top list the apps are being
    // looked up, with one the difficulty is being worked out.
    const Case cases[] = {
        {"everything known", true, true, true, false, true, true, ""},
        {"own rating count unknown", true, true, false, false, true, false, ""},
        {"top list known, difficulty being worked out", true, false, true, true, false, false,
         "Working out how hard it is to rank…"},
        {"top list being looked up", false, false, true, true, false, false,
         "Looking up the apps Apple shows first for this search…"},
        {"nothing looked up", false, false, true, false, false, false, "Not looked up yet."},
        {"top list but no difficulty and no fill", true, false, true, false, false, false,
         "Not looked up yet."},
        {"a difficulty without its top list is not shown", false, true, true, false, false,
         false, "Not looked up yet."},
    };
    for (const Case& c : cases) {
        KeywordDetailInputs given = inputs(row(QStringLiteral("habit tracker")));
        if (c.hasTop) {
            given.liveTop = top({QStringLiteral("1"), QStringLiteral("2")});
        }
        if (c.hasDifficulty) {
            given.difficulty = score(55);
        }
        if (c.hasOwnRatings) {
            given.ownRatings = 800;
        }
        given.topsFilling = c.filling;
        const KeywordDetailContent::Hardness shown = KeywordDetailContent::build(given).hardness;
        EXPECT_EQ(shown.difficulty.has_value(), c.showsDifficulty) << c.name;
        EXPECT_EQ(shown.chance.has_value(), c.showsChance) << c.name;
        EXPECT_EQ(shown.status, QString::fromUtf8(c.status)) << c.name;
    }
}

TEST_F(KeywordDetailContentTest, TheChanceTakesTheLastRankElseThePlaceInTheTopList) {
    const QString own = QStringLiteral("1450000001");
    // An empty rank means the search was checked and the app wasn't found. All points carry the
    // same date, so the last check is the last one in the list.
    const auto point = [](std::optional<qint64> rank) {
        return RankPoint{QStringLiteral("2026-03-05"), QStringLiteral("us"),
                         QStringLiteral("habit tracker"), rank};
    };
    struct Case {
        const char* name;
        QList<RankPoint> history;
        QStringList topIds;
        std::optional<int> rank;
    };
    // With ranks 40 and then 7, the last check gives 7, even though the app is second in the top
    // list. An unranked last check does not fall back to the earlier rank 12; the place in the top
    // list counts instead, here 3.
    const Case cases[] = {
        {"last check ranked", {point(40), point(7)}, {QStringLiteral("1"), own}, 7},
        {"last check unranked, third in the top list",
         {point(12), point(std::nullopt)},
         {QStringLiteral("1"), QStringLiteral("2"), own},
         3},
        {"no checks, first in the top list", {}, {own, QStringLiteral("2")}, 1},
        {"no checks, not in the top list", {}, {QStringLiteral("1")}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeywordLine::currentRank(c.history, top(c.topIds), own), c.rank) << c.name;
    }
    // Without a top list there is nothing to fall back on, so an unranked check leaves the rank
    // unknown.
    EXPECT_EQ(KeywordLine::currentRank({point(std::nullopt)}, std::nullopt, own), std::nullopt);

    // Third in the list counts as already in the top ten.
    KeywordDetailInputs given = inputs(row(QStringLiteral("habit tracker")));
    // The unranked check makes build() take the place from the top list, which is 3 for the own
    // app.
    given.history = {point(std::nullopt)};
    given.liveTop = top({QStringLiteral("1"), QStringLiteral("2"), own});
    given.difficulty = score(80);
    given.ownRatings = 5;
    const std::optional<int> chance = KeywordDetailContent::build(given).hardness.chance;
    ASSERT_TRUE(chance.has_value());
    // The arguments are the difficulty, the own ratings, the place in the top list and the
    // composite that row() sets by default.
    EXPECT_EQ(*chance, Difficulty::chance(score(80), 5, 3, 70));
    // The comparison above can't show that the place raises the chance, since both sides use the
    // same function. A difficulty of 80 with 5 own ratings must still give at least 90 here.
    EXPECT_GE(*chance, 90);
}

TEST_F(KeywordDetailContentTest, WordGroupsFollowTheTicksAndTheListing) {
    using Group = KeywordDetailContent::WordGroup;
    // The fixture's subtitle also contains both words, so expecting the title here shows that the
    // title goes before the subtitle.
    const Group inTitle{{QStringLiteral("habit"), QStringLiteral("tracker")}, Coverage::title,
                        QStringLiteral("already in your title")};
    struct Case {
        const char* name;
        QString search;
        bool shownTicked;
        QStringList otherTicked;
        std::optional<QString> liveName;
        std::optional<QString> listingName;
        QList<Group> groups;
    };
    const QString listing = QStringLiteral("Streakly: Habit Tracker");
    // Words are matched whole: "Streakly" in the title does not cover "streak". When "streak
    // counter for kids" is ticked, its three real words go in the keyword field. When it isn't,
    // the ticked "step counter" still brings in "counter", and "streak" and "kids" stay uncovered.
    // Both the stop word and the uncovered words have Coverage::none, so the text is what tells
    // these groups apart. The order of the groups is part of the comparison.
    const Case cases[] = {
        {"every word in the title", QStringLiteral("habit tracker"), false, {}, listing,
         std::nullopt, {inTitle}},
        {"ticked: its words go in the field, the stop word is ignored",
         QStringLiteral("streak counter for kids"), true, {}, listing, std::nullopt,
         {{{QStringLiteral("streak"), QStringLiteral("counter"), QStringLiteral("kids")},
           Coverage::keywordField, QStringLiteral("in the keyword field")},
          {{QStringLiteral("for")}, Coverage::none,
           QStringLiteral("ignored by Apple, no characters spent")}}},
        {"unticked: only the words another tick packs",
         QStringLiteral("streak counter for kids"), false, {QStringLiteral("step counter")},
         listing, std::nullopt,
         {{{QStringLiteral("counter")}, Coverage::keywordField,
           QStringLiteral("in the keyword field")},
          {{QStringLiteral("for")}, Coverage::none,
           QStringLiteral("ignored by Apple, no characters spent")},
          {{QStringLiteral("streak"), QStringLiteral("kids")}, Coverage::none,
           QStringLiteral("not covered yet")}}},
        {"no live name: the run's listing name", QStringLiteral("habit tracker"), false, {},
         std::nullopt, listing, {inTitle}},
        {"no name at all: the subtitle still covers", QStringLiteral("habit tracker"), false, {},
         std::nullopt, std::nullopt,
         {{{QStringLiteral("habit"), QStringLiteral("tracker")}, Coverage::subtitle,
           QStringLiteral("already in your subtitle")}}},
    };
    for (const Case& c : cases) {
        KeywordDetailInputs given = inputs(row(c.search, c.shownTicked));
        for (const QString& other : c.otherTicked) {
            // Added as ticked, so its words count as packed into the keyword field although it
            // isn't the search being shown.
            given.rows.append(row(other, true));
        }
        // Replaces the name set by inputs(). An empty optional takes it away, which is how the
        // last two cases reach the listing name and then the subtitle.
        given.liveName = c.liveName;
        given.listingName = c.listingName;
        EXPECT_EQ(KeywordDetailContent::build(given).wordGroups, c.groups) << c.name;
    }
}

TEST_F(KeywordDetailContentTest, TopResultsPreferTheLiveListThenTheSavedOne) {
    const QString own = QStringLiteral("1450000001");
    KeywordRow shown = row(QStringLiteral("habit tracker"));
    // The saved results name other apps than the live list, except for the own app, so the first
    // name shown reveals which list was used.
    shown.serp = QList<SerpEntry>{
        SerpEntry{QStringLiteral("7"), QStringLiteral("Streaks"), QStringLiteral("Games"), 12345},
        SerpEntry{own, QStringLiteral("Streakly"), QStringLiteral("Health"), 80}};

    KeywordDetailInputs live = inputs(shown);
    live.liveTop = top({QStringLiteral("1"), own});
    // Gives details for app 1 alone. Its name must replace "App 1" from the list, while the own
    // app has no details and keeps the name from its entry.
    live.infos.insert(QStringLiteral("1"), AppInfo{.id = QStringLiteral("1"),
                                                   .name = QStringLiteral("Habitica"),
                                                   .genre = QStringLiteral("Productivity")});
    const KeywordDetailContent fromLive = KeywordDetailContent::build(live);
    EXPECT_EQ(fromLive.top.title, QStringLiteral("Who ranks for it in the United States"));
    EXPECT_EQ(fromLive.top.info,
              QStringLiteral("The apps Apple showed first for this search on Mar 5."));
    ASSERT_EQ(fromLive.top.apps.size(), 2);
    EXPECT_EQ(fromLive.top.apps[0].name, QStringLiteral("Habitica"));
    EXPECT_EQ(fromLive.top.apps[0].position, 1);
    EXPECT_EQ(fromLive.top.apps[0].badge, std::nullopt);
    EXPECT_EQ(fromLive.top.apps[1].name, QStringLiteral("App ") + own);
    // The category shows up just where it is known for this purpose: the entry's "Health" is not
    // in the detail of a live result, whereas the saved result below reads "Games · 12,345
    // ratings".
    EXPECT_EQ(fromLive.top.apps[1].detail, QStringLiteral("12,345 ratings"));
    EXPECT_EQ(fromLive.top.apps[1].position, 2);
    EXPECT_EQ(fromLive.top.apps[1].badge, KindBadgeKind::you);
    EXPECT_EQ(fromLive.topAppIDs, (QStringList{QStringLiteral("1"), own}));

    // An empty live list shows the saved results, yet the facts asked for follow the live list.
    KeywordDetailInputs emptyLive = inputs(shown);
    // A list that is present but empty is a finished lookup that found nothing, which differs from
    // having no list at all.
    emptyLive.liveTop = top({});
    const KeywordDetailContent fromSaved = KeywordDetailContent::build(emptyLive);
    EXPECT_EQ(fromSaved.top.title, QStringLiteral("Who ranks for it in the United States"));
    EXPECT_EQ(fromSaved.top.info,
              QStringLiteral("The apps Apple showed first for this search when Vantora found it, "
                             "on Mar 5, 2026. Today's results replace them once Vantora looks "
                             "the search up."));
    ASSERT_EQ(fromSaved.top.apps.size(), 2);
    EXPECT_EQ(fromSaved.top.apps[0].name, QStringLiteral("Streaks"));
    EXPECT_EQ(fromSaved.top.apps[0].detail, QStringLiteral("Games · 12,345 ratings"));
    EXPECT_EQ(fromSaved.top.apps[1].badge, KindBadgeKind::you);
    EXPECT_TRUE(fromSaved.topAppIDs.isEmpty());

    KeywordDetailInputs noLive = inputs(shown);
    // With no live list at all, the ids come from the saved results. Compare the empty live list
    // above, which shows the same saved apps but asks for no ids.
    EXPECT_EQ(KeywordDetailContent::build(noLive).topAppIDs,
              (QStringList{QStringLiteral("7"), own}));

    // With neither list there is nothing to head or explain, so the title loses its country and
    // the info is absent rather than an empty string.
    const KeywordDetailContent none =
        KeywordDetailContent::build(inputs(row(QStringLiteral("habit tracker"))));
    EXPECT_EQ(none.top.title, QStringLiteral("Who ranks for it"));
    EXPECT_EQ(none.top.info, std::nullopt);
    EXPECT_TRUE(none.top.apps.isEmpty());
}

TEST_F(KeywordDetailContentTest, OriginLinesSayWhereTheSearchWasFound) {
    using Origin = KeywordDetailContent::Origin;
    const Origin user{QStringLiteral("You added it"), QStringLiteral("person.crop.circle")};
    struct Case {
        const char* name;
        QStringList origins;
        QString source;
        QList<Origin> lines;
    };
    // An origin is a prefix, a colon and a value; origins with the same prefix share one line,
    // with their values in the given order. The lines have a fixed order whatever the input order:
    // name, description, autocomplete, variants, and the user last. "competitor" yields no line.
    // The source is used if no line came out, so "M" is ignored beside "user" and shown beside
    // "competitor", and "Unknown" appears when the source is empty too.
    const Case cases[] = {
        {"one description", {QStringLiteral("desc:Streaks")}, {},
         {{QStringLiteral("In the description of 1 competitor: Streaks"), QStringLiteral("person.2")}}},
        {"two descriptions", {QStringLiteral("desc:Streaks"), QStringLiteral("desc:Done")}, {},
         {{QStringLiteral("In the description of 2 competitors: Streaks, Done"),
           QStringLiteral("person.2")}}},
        {"two hints", {QStringLiteral("hint:hab"), QStringLiteral("hint:habit t")}, {},
         {{QStringLiteral("Suggested by App Store autocomplete after typing “hab”, “habit t”"),
           QStringLiteral("keyboard")}}},
        {"only the user", {QStringLiteral("user")}, QStringLiteral("M"), {user}},
        {"a name and the user, in that order",
         {QStringLiteral("user"), QStringLiteral("title:Habitica")}, {},
         {{QStringLiteral("In the name of Habitica"), QStringLiteral("textformat")}, user}},
        {"every kind in the fixed order, other prefixes left out",
         {QStringLiteral("variant:habit trackers"), QStringLiteral("hint:hab"),
          QStringLiteral("competitor"), QStringLiteral("desc:Done"), QStringLiteral("title:Streaks"),
          QStringLiteral("title:Habitica")},
         {},
         {{QStringLiteral("In the name of Streaks, Habitica"), QStringLiteral("textformat")},
          {QStringLiteral("In the description of 1 competitor: Done"), QStringLiteral("person.2")},
          {QStringLiteral("Suggested by App Store autocomplete after typing “hab”"),
           QStringLiteral("keyboard")},
          {QStringLiteral("Also covers habit trackers"), QStringLiteral("square.on.square")}}},
        {"no usable origin: the source", {QStringLiteral("competitor")}, QStringLiteral("M"),
         {{QStringLiteral("M"), QStringLiteral("questionmark.circle")}}},
        {"no usable origin and no source", {}, {},
         {{QStringLiteral("Unknown"), QStringLiteral("questionmark.circle")}}},
    };
    for (const Case& c : cases) {
        const QList<Origin> lines = keywordDetailOrigins(c.origins, c.source);
        EXPECT_EQ(lines, c.lines) << c.name;
        for (const Origin& line : lines) {
            // Run on the lines actually returned, so an icon name that SymbolProvider doesn't have
            // fails here even if the expected table contains the same name.
            EXPECT_TRUE(SymbolProvider::has(line.icon)) << line.icon.toStdString();
        }
    }
}

TEST_F(KeywordDetailContentTest, TheHeaderNamesTheKindAndTheVerdict) {
    struct Case {
        const char* kind;
        const char* chip;
    };
    // The last entry is a kind that isn't known: it gets the same chip as "unrelated" instead of
    // an empty or raw text.
    const Case kinds[] = {
        {"competitor_or_brand", "Brand"},      {"generic_category", "Category"},
        {"specific_need_or_feature", "Need"},  {"occasion_or_audience", "Occasion"},
        {"unrelated", "Off-topic"},            {"something new", "Off-topic"},
    };
    for (const Case& c : kinds) {
        EXPECT_EQ(keywordDetailKindText(QString::fromUtf8(c.kind)), QString::fromUtf8(c.chip))
            << c.kind;
    }
    KeywordRow weak = row(QStringLiteral("weather widget"));
    // The composite stays at 70 and the kind is a regular category, so the weak fit comes from
    // this placement and not from a low score.
    weak.placement = QStringLiteral("skip · not our searcher");
    const KeywordDetailContent::Header header = KeywordDetailContent::build(inputs(weak)).header;
    EXPECT_EQ(header.useIn, UseIn::weakFit);
    EXPECT_EQ(keywordDetailVerdict(header.useIn), QStringLiteral("Weak fit"));
    // The "Why" lines draw these symbols.
    for (const char* symbol : {"person.fill", "storefront", "keyboard", "tag"}) {
        EXPECT_TRUE(SymbolProvider::has(QString::fromUtf8(symbol))) << symbol;
    }
}

} // namespace
} // namespace vantora
