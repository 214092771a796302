/*
 * Drives the keyword detail pane against a fake App Store server and checks what it shows, what it
 * requests and which widgets survive a change. The fixture fills the stores and the server's
 * answers first; each test then builds a pane over a run, picks rows through the window's keyword
 * selection and lets the event loop turn before looking. Expectations are read both from the
 * pane's content and from its visible child widgets. Look-ups and artwork arrive asynchronously,
 * so those checks wait for a condition instead of a fixed number of turns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "app/ArtworkSource.h"
#include "scoring/PopularityStore.h"
#include "support/WaitUntil.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ui/WidgetShots.h"
#include "tracking/RankTracker.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/keywords/KeywordDetailPane.h"
#include "ui/domain/AppInfoRowView.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/KitLabel.h"

namespace vantora {
namespace {

// The inspector over a run of a habit tracker whose stores already hold figures for the search
// "habit tracker": its top list (the app third), difficulty, popularity, rank checks and the
// app's own rating count. The fake App Store answers lookups with "Fetched <id>".
class KeywordInspectorTest : public ::testing::Test, public test::PlanRunFixture {
protected:
    // Prepares the run, then the server's answers, then the stores, all before a test builds its
    // pane, so the first content the pane makes can already use these figures.
    KeywordInspectorTest() {
        QList<ScoredKeyword> searches = habitSearches();
        // Six origins with five different prefixes, as two start with "desc:". The first test
        // expects five origins in the pane.
        searches[0].candidate.origins = {
            QStringLiteral("title:Habitica"),      QStringLiteral("desc:Streaks"),
            QStringLiteral("desc:Done"),           QStringLiteral("hint:habit"),
            QStringLiteral("variant:habit trackers"), QStringLiteral("user")};
        run = addRun(QStringLiteral("us"), searches);
        // The artwork addresses in the look-up answers lead to the fake server, so the artwork
        // source has to accept that loopback address or no icon would load.
        services->artwork().allowLoopbackFor(server.baseUrl());
        const QString artBase = server.baseUrl().toString() + QStringLiteral("/art/");
        // One request may carry several ids joined by commas, and each gets a result of its own:
        // "101,102" yields "Fetched 101" and "Fetched 102". The base address is captured by value
        // because the handler is called after this constructor has returned.
        server.handle("GET", QStringLiteral("/lookup"), [artBase](const test::ReceivedRequest& request) {
            QJsonArray results;
            for (const QString& id : request.queryValue(QStringLiteral("id")).split(u',')) {
                results.append(QJsonObject{
                    {QStringLiteral("trackId"), id.toLongLong()},
                    {QStringLiteral("trackName"), QStringLiteral("Fetched ") + id},
                    {QStringLiteral("artworkUrl100"), artBase + id + QStringLiteral(".png")},
                    {QStringLiteral("primaryGenreName"), QStringLiteral("Health & Fitness")},
                    {QStringLiteral("userRatingCount"), 4200},
                    {QStringLiteral("averageUserRating"), 4.6}});
            }
            return test::FakeAnswer::json(
                200, QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), results.size()},
                                               {QStringLiteral("results"), results}})
                         .toJson(QJsonDocument::Compact));
        });

        // Only the four apps of the prepared top list get an icon; the first test counts on
        // exactly these four images.
        const QList<std::pair<QString, QColor>> icons{{QStringLiteral("101"), QColor(255, 149, 0)},
                                                      {QStringLiteral("102"), QColor(175, 82, 222)},
                                                      {app->appId(), QColor(52, 199, 89)},
                                                      {QStringLiteral("104"), QColor(0, 122, 255)}};
        for (const auto& [id, colour] : icons) {
            test::FakeAnswer answer;
            answer.body = iconOf(colour);
            answer.headers.set("Content-Type", "image/png");
            server.answer("GET", QStringLiteral("/art/") + id + QStringLiteral(".png"), answer);
        }

        AnalysisSession& session = services->analysis();
        SearchTop top;
        top.date = QStringLiteral("2026-03-05");
        top.entries = {
            {QStringLiteral("101"), QStringLiteral("Streaks"), 48210, QStringLiteral("Health & Fitness"), {}},
            {QStringLiteral("102"), QStringLiteral("Habitica: Gamified Tasks"), 23990, QStringLiteral("Productivity"), {}},
            {app->appId(), QStringLiteral("Streakly: Habit Tracker"), 1200, QStringLiteral("Health & Fitness"), {}},
            {QStringLiteral("104"), QStringLiteral("Done: A Simple Habit Tracker"), 8760, QStringLiteral("Productivity"), {}},
        };
        // The names repeat the entries in the same order, place for place, so they are derived
        // from the entries and cannot drift apart.
        for (const SearchTop::Entry& entry : top.entries) {
            top.names.append(entry.name);
        }
        top.resultCount = 180;
        // The list is filed under the United States and this one search. Other searches of the run
        // have no entry here, which is what lets the tests see the results saved with the run.
        session.searchTops().setTops(
            {{SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("habit tracker")), top}});
        session.searchTops().setOwnRatings(
            {{SearchTopStore::appKey(app->appId(), QStringLiteral("us")), 1200}});
        session.popularity().record(signalsFor(QStringLiteral("habit tracker")), QStringLiteral("us"),
                                    QStringLiteral("habit tracker"));
        // The earlier check found place 14 and the later one no rank at all. The app is still
        // third in the top list, so the two sources disagree on purpose for the chance checked in
        // the first test.
        session.ranks().setPoints(
            {{app->appId(),
              {RankPoint{QStringLiteral("2026-03-04"), QStringLiteral("us"), QStringLiteral("habit tracker"), 14},
               RankPoint{QStringLiteral("2026-03-05"), QStringLiteral("us"), QStringLiteral("habit tracker"), std::nullopt}}}});
    }

    // This body runs before the run member and the base fixture are destroyed, so the services
    // come to rest while what they work with still exists.
    ~KeywordInspectorTest() override { test::settleServices(*services); }

    // A plain app icon: a tile of the colour with a white ring.
    static QByteArray iconOf(const QColor& colour) {
        // A new QImage holds undefined pixels, so the fill has to come first. The 10 wide pen is
        // centred on the outline of the 44 wide circle, so the ring reaches from 23 to 77 and
        // stays inside the 100 pixel tile. Painting is ended before the image is encoded.
        QImage image(QSize(100, 100), QImage::Format_ARGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 10));
        painter.drawEllipse(QRectF(28, 28, 44, 44));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Gives each term the same figures, so two recorded searches differ only by their text.
    static PopularitySignals signalsFor(const QString& term) {
        PopularitySignals made;
        made.term = term;
        made.minPrefix = 4;
        made.posMin = 0;
        made.posFull = 0;
        made.nFull = 8;
        made.posWord = 1;
        made.date = QStringLiteral("2026-03-05");
        return made;
    }

    // Builds the rows anew and returns a copy, good for its id but not for changing the run. A
    // missing text is recorded as a failure without stopping the test, which goes on with an empty
    // row.
    KeywordRow rowOf(const QString& text) const {
        for (const KeywordRow& row : KeywordRow::rows(*run)) {
            if (row.text == text) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
        return {};
    }

    // Unlike rowOf, this returns the run's own shared object, so a tick set on it changes the run
    // the pane watches. It is null when the text is absent, and callers assert on that before use.
    std::shared_ptr<KeywordResult> resultOf(const QString& text) const {
        for (const auto& result : run->keywords()) {
            if (result->text() == text) {
                return result;
            }
        }
        return nullptr;
    }

    // Visibility is judged relative to the pane, so rows that are hidden inside it are left out
    // even though they still exist as children. The names come in child order, which the first
    // test compares with the order of the top list.
    static QStringList shownNames(const KeywordDetailPane& pane) {
        QStringList names;
        for (const AppInfoRowView* view : pane.findChildren<AppInfoRowView*>()) {
            if (view->isVisibleTo(&pane)) {
                names.append(view->accessibleName());
            }
        }
        return names;
    }

    // Matches the whole text exactly and returns the first visible label, or null. Where two parts
    // show the same sentence, the caller gets just one of them.
    static KitLabel* labelWith(const KeywordDetailPane& pane, const QString& text) {
        for (KitLabel* label : pane.findChildren<KitLabel*>()) {
            if (label->text() == text && label->isVisibleTo(&pane)) {
                return label;
            }
        }
        return nullptr;
    }

    // Lets the pane redraw at the next turn, show and lay out the widgets it added (each nested
    // layout asks at a turn of its own) and delete those it replaced.
    static void settle() {
        for (int turn = 0; turn < 6; ++turn) {
            QCoreApplication::processEvents();
        }
        // Objects given to deleteLater are not removed by the plain processEvents calls above, so
        // their deletion is delivered explicitly. Without this, a QPointer to a replaced widget
        // would still look alive and the rebuild checks would prove little.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The run of the United States that the set-up fills and most of the pane tests show. Shared
    // with the pane, so ticks made through resultOf reach it.
    std::shared_ptr<AnalysisRun> run;
};

// Walks one pane through a search with figures, one without, a double selection and an unknown id,
// so the later steps also check that content from the earlier selection is replaced.
TEST_F(KeywordInspectorTest, ShowsEveryFigureOfASearchAndFetchesItsTopApps) {
    KeywordDetailPane pane(context(), run, app);
    pane.resize(360, 1500);
    pane.show();
    window.setKeywordSelection({rowOf(QStringLiteral("habit tracker")).id});
    settle();
    ASSERT_TRUE(pane.shown().has_value());
    const KeywordDetailContent& shown = *pane.shown();
    EXPECT_TRUE(shown.popularity.estimate.has_value());
    ASSERT_TRUE(shown.hardness.difficulty.has_value());
    // The last check found no rank, so the chance starts from the third place of the list.
    EXPECT_GE(shown.hardness.chance.value_or(0), 90);
    EXPECT_EQ(shown.origins.size(), 5);
    EXPECT_EQ(shown.top.title, QStringLiteral("Who ranks for it in the United States"));
    EXPECT_NE(labelWith(pane, QStringLiteral("From Apple's own App Store search.")), nullptr);
    // The symbols beside the verdict and the sentences only dress them: a reader hears the words.
    int symbols = 0;
    for (SymbolGlyph* glyph : pane.findChildren<SymbolGlyph*>()) {
        if (glyph->isVisibleTo(&pane)) {
            ++symbols;
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(glyph);
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->role(), QAccessible::NoRole) << glyph->name().toStdString();
            EXPECT_TRUE(told->state().invisible) << glyph->name().toStdString();
        }
    }
    // The loop above would pass with no symbols at all, so this asks for at least ten visible
    // ones: 1 + 4 + 5.
    EXPECT_GE(symbols, 1 + 4 + 5) << "the verdict, the four reasons and the five origins";

    // The facts of the four apps are asked for once the pane shows, and replace the names.
    ASSERT_TRUE(test::waitUntil([&] { return shownNames(pane).contains(QStringLiteral("Fetched 101")); }));
    EXPECT_EQ(shownNames(pane), (QStringList{QStringLiteral("Fetched 101"), QStringLiteral("Fetched 102"),
                                             QStringLiteral("Fetched ") + app->appId(),
                                             QStringLiteral("Fetched 104")}));
    const QList<test::ReceivedRequest> lookups = server.requests("GET", QStringLiteral("/lookup"));
    // The four ids travel together in a single request; a look-up for each app would give four
    // requests here.
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].queryValue(QStringLiteral("id")).split(u',').size(), 4);
    // Icons are fetched from addresses found in the look-up answer, so they come later than the
    // names. Waiting for four visible, non-null images also keeps the saved picture from showing
    // empty tiles.
    ASSERT_TRUE(test::waitUntil([&pane] {
        const QList<ArtworkView*> icons = pane.findChildren<ArtworkView*>();
        return std::count_if(icons.begin(), icons.end(), [&pane](ArtworkView* icon) {
                   return icon->isVisibleTo(&pane) && !icon->image().isNull();
               }) == 4;
    }));
    test::saveShots(pane, QStringLiteral("keywords-inspector-detail"));

    // A search the stores know nothing of says so, and shows the results saved with the run.
    window.setKeywordSelection({rowOf(QStringLiteral("morning routine for students")).id});
    settle();
    ASSERT_TRUE(pane.shown().has_value());
    EXPECT_EQ(pane.shown()->popularity.status, QStringLiteral("Not looked up yet."));
    EXPECT_EQ(pane.shown()->hardness.status, QStringLiteral("Not looked up yet."));
    EXPECT_NE(labelWith(pane, QStringLiteral("Not looked up yet.")), nullptr);
    EXPECT_EQ(pane.shown()->top.apps.size(), 3);
    test::saveShots(pane, QStringLiteral("keywords-inspector-saved"));

    // Several rows, or one id the run does not hold, give the empty states.
    window.setKeywordSelection({rowOf(QStringLiteral("morning routine for students")).id,
                                rowOf(QStringLiteral("habit tracker")).id});
    settle();
    EXPECT_FALSE(pane.shown().has_value());
    EXPECT_NE(labelWith(pane, QStringLiteral("2 Searches Selected")), nullptr);
    window.setKeywordSelection({QUuid::createUuid()});
    settle();
    EXPECT_NE(labelWith(pane, QStringLiteral("No Search Selected")), nullptr);
}

// The pane is narrow, at 360 pixels, and the content must fit that width however long an app's
// name or its rating count is.
TEST_F(KeywordInspectorTest, LongNamesWrapOrGiveWayInsteadOfWideningThePane) {
    QList<ScoredKeyword> searches = habitSearches();
    // The saved results are replaced before the run is added, so the run is made with the long
    // name. The top list prepared by the set-up is filed under another country.
    searches[0].serp = {
        SerpEntry{QStringLiteral("201"), QStringLiteral("Habitica: Gamified Taskmanager, Habits and Goals"),
                  QStringLiteral("Productivity"), 1234567},
        SerpEntry{app->appId(), QStringLiteral("Streakly: Habit Tracker"),
                  QStringLiteral("Health & Fitness"), 98765}};
    const auto emirates = addRun(QStringLiteral("ae"), searches);
    KeywordDetailPane pane(context(), emirates, app);
    pane.resize(360, 1200);
    pane.show();
    window.setKeywordSelection({KeywordRow::rows(*emirates).first().id});
    settle();
    ASSERT_TRUE(pane.shown().has_value());
    EXPECT_EQ(pane.shown()->top.title, QStringLiteral("Who ranks for it in the United Arab Emirates"));
    const auto* scroll = pane.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Content wider than the viewport would be cut off or need sideways scrolling, so its width is
    // compared with the viewport and not with the pane, which may also hold margins or a scroll
    // bar.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    test::saveShots(pane, QStringLiteral("keywords-inspector-long-names"));
}

TEST_F(KeywordInspectorTest, AsksForTheFactsOfTheAppsItCanShowAsTheyChange) {
    // Collects the id parameter of each look-up received so far, one string per request, so both
    // the number of requests and the apps grouped in them can be checked.
    const auto askedIds = [this] {
        QStringList asked;
        for (const test::ReceivedRequest& request : server.requests("GET", QStringLiteral("/lookup"))) {
            asked.append(request.queryValue(QStringLiteral("id")));
        }
        return asked;
    };
    KeywordDetailPane pane(context(), run, app);
    pane.resize(360, 1200);
    window.setKeywordSelection({rowOf(QStringLiteral("mood journal")).id});
    // The selection is fully handled while the pane is still hidden, so an empty list here shows
    // that being hidden, and not a pending event, holds the request back.
    settle();
    // Nothing is asked for before the pane is on screen.
    EXPECT_TRUE(askedIds().isEmpty());
    pane.show();
    ASSERT_TRUE(test::waitUntil([&] { return !askedIds().isEmpty(); }));
    EXPECT_EQ(askedIds(), QStringList{QStringLiteral("1,2,3")});
    // The first look-up has to finish before the top list changes, so the next request can be told
    // apart from it and the count below reaches exactly two.
    ASSERT_TRUE(test::waitUntil([this] { return services->analysis().appInfo().inFlight().isEmpty(); }));

    // Today's top list replaces the saved one, and its apps are asked for.
    SearchTop top;
    top.date = QStringLiteral("2026-03-06");
    top.entries = {{QStringLiteral("301"), QStringLiteral("Daylio Journal"), 98000, QStringLiteral("Lifestyle"), {}},
                   {QStringLiteral("302"), QStringLiteral("Bearable"), 12000, QStringLiteral("Health & Fitness"), {}}};
    top.names = {QStringLiteral("Daylio Journal"), QStringLiteral("Bearable")};
    top.resultCount = 60;
    // The new list is added to a copy of the present table, so the entry for "habit tracker" is
    // handed back along with it.
    QHash<QString, SearchTop> tops = services->analysis().searchTops().tops();
    tops.insert(SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("mood journal")), top);
    services->analysis().searchTops().setTops(tops);
    ASSERT_TRUE(test::waitUntil([&] { return askedIds().size() == 2; }));
    EXPECT_EQ(askedIds().last(), QStringLiteral("301,302"));
    ASSERT_TRUE(test::waitUntil([&] { return shownNames(pane).contains(QStringLiteral("Fetched 302")); }));
}

// Holds QPointers to labels across changes: a pointer that is still set means the pane kept that
// widget, while a rebuilt part would have deleted it and left the pointer null.
TEST_F(KeywordInspectorTest, RebuildsOnlyWhatChangedAndFollowsTheTicks) {
    KeywordDetailPane pane(context(), run, app);
    pane.resize(360, 1200);
    pane.show();
    const QString search = QStringLiteral("streak counter");
    const std::shared_ptr<KeywordResult> result = resultOf(search);
    ASSERT_NE(result, nullptr);
    // Unticked before it is shown, so the word "streak" starts outside the keyword field and the
    // tick further down has a visible effect.
    result->setSelected(false);
    window.setKeywordSelection({rowOf(search).id});
    settle();
    ASSERT_TRUE(pane.shown().has_value());
    const QPointer<KitLabel> title = labelWith(pane, search);
    ASSERT_FALSE(title.isNull());
    const QPointer<KitLabel> status = labelWith(pane, QStringLiteral("Not looked up yet."));
    ASSERT_FALSE(status.isNull());

    // Figures of another search change nothing here.
    services->analysis().popularity().record(signalsFor(QStringLiteral("goal tracker")),
                                             QStringLiteral("us"), QStringLiteral("goal tracker"));
    settle();
    EXPECT_FALSE(title.isNull());
    EXPECT_FALSE(status.isNull());

    // Its own popularity replaces the popularity part only.
    services->analysis().popularity().record(signalsFor(search), QStringLiteral("us"), search);
    settle();
    EXPECT_TRUE(pane.shown()->popularity.estimate.has_value());
    EXPECT_FALSE(title.isNull());

    // Reads the pane's content afresh at each call, so it follows later changes. It needs a shown
    // search, asserted above, and gives an empty string for a word in no group, which then fails
    // the comparison.
    const auto groupOf = [&pane](const QString& word) {
        for (const KeywordDetailContent::WordGroup& group : pane.shown()->wordGroups) {
            if (group.words.contains(word)) {
                return group.caption;
            }
        }
        return QString();
    };
    EXPECT_EQ(groupOf(QStringLiteral("streak")), QStringLiteral("not covered yet"));
    // Changes the run's result directly, without touching the selection, so the new group can only
    // come from the pane following the run.
    result->setSelected(true);
    settle();
    EXPECT_EQ(groupOf(QStringLiteral("streak")), QStringLiteral("in the keyword field"));
    EXPECT_FALSE(title.isNull());
}

// The pane follows its run's rows and its app: a tick of another search keeps every widget it
// shows, and the app's own subtitle moves a word's group.
TEST_F(KeywordInspectorTest, ATickElsewhereKeepsThePaneAndTheAppsTextsReachIt) {
    KeywordDetailPane pane(context(), run, app);
    pane.resize(360, 1200);
    pane.show();
    const QString search = QStringLiteral("streak counter");
    window.setKeywordSelection({rowOf(search).id});
    // The look-ups the pane asked for and the stores' own work from the set-up are over, and
    // their answers shown, before the pane's widgets are taken down: what changes after the
    // tick is then the tick's doing alone.
    settle();
    test::settleServices(*services);
    settle();
    ASSERT_TRUE(pane.shown().has_value());
    // Takes in all descendants, hidden ones included, so a single replaced widget anywhere in the
    // pane leaves a null pointer behind.
    QList<QPointer<QWidget>> shown;
    for (QWidget* child : pane.findChildren<QWidget*>()) {
        shown.append(child);
    }

    const std::shared_ptr<KeywordResult> other = resultOf(QStringLiteral("mood journal"));
    ASSERT_NE(other, nullptr);
    // Flips whatever state the result has, so this is a real change whichever way it was ticked.
    other->setSelected(!other->selected());
    settle();
    // Work in the services set off by the tick is finished first and then given turns to reach the
    // pane, so a late rebuild would be caught by the check below.
    test::settleServices(*services);
    settle();
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const QPointer<QWidget>& child) { return child.isNull(); }));

    const auto groupOf = [&pane](const QString& word) {
        for (const KeywordDetailContent::WordGroup& group : pane.shown()->wordGroups) {
            if (group.words.contains(word)) {
                return group.caption;
            }
        }
        return QString();
    };
    // The new subtitle contains the word "streak", so its group has to change although neither the
    // selection nor the run was touched. The wait allows the app's change to reach the pane in its
    // own time.
    app->setSubtitle(QStringLiteral("Keep every streak"));
    ASSERT_TRUE(test::waitUntil(
        [&] { return groupOf(QStringLiteral("streak")) == QStringLiteral("already in your subtitle"); }));
}

} // namespace
} // namespace vantora
