/*
 * Exercises ModelContext and the model objects it holds, each test working against a fresh
 * in-memory store. Objects are made with the sample helpers, linked through owner and child lists,
 * inserted into the container's main context, and then checked through fetches, counts, change
 * signals and thrown errors. Saving is explicit except in the autosave test, so the tests can look
 * at the state between a change and its save. Together they pin down ownership and cascading
 * deletes, identity, unique app ids, change tracking, and fetch order.
 */
#include <functional>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "SampleModels.h"
#include "model/Exploration.h"
#include "model/Schema.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {
namespace {

using test::sampleApp;
using test::sampleKeyword;
using test::sampleRun;
using test::sampleSnapshot;

class ModelContextTest : public ::testing::Test {
protected:
    // Autosave is off so that pending changes stay visible to hasChanges() until a test saves them
    // itself.
    void SetUp() override {
        container = ModelContainer::inMemory(Schema::current());
        context().setAutosaveEnabled(false);
    }
    // Dereferences the container, so it can be used only after SetUp() has created it.
    ModelContext& context() { return container->mainContext(); }

    // An app with two runs of two results each and two snapshots, saved.
    std::shared_ptr<TrackedApp> savedAppWithHistory(const QString& appId) {
        // The app is inserted first, so every run, keyword and snapshot appended below joins the
        // store through its owner and needs no insert of its own.
        auto app = sampleApp(appId);
        context().insert(app);
        for (const QString& storefront : {QStringLiteral("us"), QStringLiteral("gb")}) {
            auto run = sampleRun(storefront);
            app->appendRun(run);
            run->appendKeyword(sampleKeyword(storefront + QStringLiteral(" one")));
            run->appendKeyword(sampleKeyword(storefront + QStringLiteral(" two")));
        }
        app->appendSnapshot(sampleSnapshot(QStringLiteral("en-US")));
        app->appendSnapshot(sampleSnapshot(QStringLiteral("de-DE")));
        context().save();
        return app;
    }

    // Owns the main context that context() hands out. It is replaced for each test, so counts and
    // app ids never carry over from one test to the next.
    std::unique_ptr<ModelContainer> container;
};

TEST_F(ModelContextTest, AppendingAndSettingTheOwnerKeepBothSidesInStep) {
    auto app = sampleApp(QStringLiteral("1"));
    auto other = sampleApp(QStringLiteral("2"));
    context().insert(app);
    context().insert(other);
    auto first = sampleRun(QStringLiteral("us"));
    auto second = sampleRun(QStringLiteral("gb"));

    // The link is made once from the owner's side and once from the child's. Both must show up in
    // runs(), in the order they were made.
    app->appendRun(first);
    second->setApp(app);
    EXPECT_EQ(first->app(), app);
    EXPECT_EQ(app->runs(), (QList{first, second}));
    EXPECT_EQ(first->context(), &context()) << "a child appended to a stored owner is inserted";

    // Giving a run a new owner has to take it out of the old owner's list too, or it would be
    // listed under two apps.
    second->setApp(other);
    EXPECT_EQ(app->runs(), QList{first});
    EXPECT_EQ(other->runs(), QList{second});

    first->setApp(nullptr);
    EXPECT_TRUE(app->runs().isEmpty());
    EXPECT_EQ(first->app(), nullptr);

    // The same rule one level down: setting only the keyword's run is enough to list it there.
    auto keyword = sampleKeyword(QStringLiteral("photo"));
    keyword->setRun(second);
    EXPECT_EQ(second->keywords(), QList{keyword});
}

TEST_F(ModelContextTest, DeletingAnAppDeletesEverythingItOwns) {
    auto app = savedAppWithHistory(QStringLiteral("1"));
    auto kept = savedAppWithHistory(QStringLiteral("2"));
    // The list is taken before the removal, so the runs can still be examined once their app is
    // deleted.
    const auto runs = app->runs();

    // Deletion marks the whole tree at once; the checks up to the save look at objects that are
    // still pending.
    context().remove(app);
    EXPECT_TRUE(app->isDeleted());
    for (const auto& run : runs) {
        EXPECT_TRUE(run->isDeleted());
        for (const auto& keyword : run->keywords()) {
            EXPECT_TRUE(keyword->isDeleted());
        }
    }
    context().save();
    // Each app brings 2 runs, 4 keyword results and 2 snapshots, so these counts are exactly what
    // the kept app owns.
    EXPECT_EQ(context().count<TrackedApp>(), 1);
    EXPECT_EQ(context().count<AnalysisRun>(), 2);
    EXPECT_EQ(context().count<KeywordResult>(), 4);
    EXPECT_EQ(context().count<ListingSnapshot>(), 2);
    for (const auto& run : context().fetch<AnalysisRun>()) {
        EXPECT_EQ(run->app(), kept);
    }
}

TEST_F(ModelContextTest, DeletingAChildLeavesItsOwnerAndSiblings) {
    // One kind of child to delete. The function removes it and checks what is left before anything
    // is saved.
    struct Case {
        const char* name;
        std::function<void(ModelContext&, const std::shared_ptr<TrackedApp>&)> removeAndCheck;
    };
    const QList<Case> cases{
        {"run",
         [](ModelContext& context, const std::shared_ptr<TrackedApp>& app) {
             // Keeps the original list, because app->runs() shrinks on removal and runs[1] must
             // still name the surviving sibling.
             const auto runs = app->runs();
             context.remove(runs[0]);
             EXPECT_EQ(app->runs(), QList{runs[1]});
             EXPECT_EQ(app->snapshots().size(), 2);
             // The removed run takes its own two results with it: 4 minus 2 leaves the sibling's
             // 2.
             EXPECT_EQ(context.count<KeywordResult>(), 2);
         }},
        {"keyword result",
         [](ModelContext& context, const std::shared_ptr<TrackedApp>& app) {
             const auto run = app->runs()[0];
             const auto keywords = run->keywords();
             context.remove(keywords[0]);
             EXPECT_EQ(run->keywords(), QList{keywords[1]});
             EXPECT_FALSE(run->isDeleted());
             EXPECT_EQ(context.count<AnalysisRun>(), 2);
         }},
        {"snapshot",
         [](ModelContext& context, const std::shared_ptr<TrackedApp>& app) {
             const auto snapshots = app->snapshots();
             context.remove(snapshots[1]);
             EXPECT_EQ(app->snapshots(), QList{snapshots[0]});
             EXPECT_EQ(app->runs().size(), 2);
         }},
    };
    int appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = savedAppWithHistory(QString::number(appId++));
        c.removeAndCheck(context(), app);
        context().save();
        EXPECT_FALSE(app->isDeleted());
        // The counts in the cases cover the whole store, so each app must be gone before the next
        // case adds its own.
        context().remove(app);
        context().save();
    }
}

TEST_F(ModelContextTest, EqualityIsIdentity) {
    auto a = sampleSnapshot(QStringLiteral("en-US"));
    auto b = sampleSnapshot(QStringLiteral("en-US"));
    context().insert(a);
    context().insert(b);
    context().save();

    const auto fetched = context().fetch<ListingSnapshot>();
    // Stops the test here if the size is wrong, since the lines below index both elements.
    ASSERT_EQ(fetched.size(), 2);
    EXPECT_NE(fetched[0], fetched[1]) << "field-equal objects stay distinct";
    EXPECT_EQ(fetched[0], a);
    EXPECT_EQ(fetched[1], b);
    EXPECT_EQ(std::hash<std::shared_ptr<ListingSnapshot>>()(fetched[0]),
              std::hash<std::shared_ptr<ListingSnapshot>>()(a));
    EXPECT_NE(a->persistentId(), b->persistentId());
    // Looking up an id gives back the very object that was inserted, not an equal copy.
    EXPECT_EQ(context().model<ListingSnapshot>(b->persistentId()), b);
    EXPECT_EQ(context().model<TrackedApp>(b->persistentId()), nullptr) << "wrong type";
}

TEST_F(ModelContextTest, ASecondAppWithAStoredAppIdIsRefused) {
    auto app = sampleApp(QStringLiteral("42"));
    context().insert(app);
    context().save();

    auto twin = sampleApp(QStringLiteral("42"));
    // The run is attached before the insert, so the refusal has to hold back a whole tree and not
    // just the app.
    twin->appendRun(sampleRun(QStringLiteral("us")));
    EXPECT_THROW(context().insert(twin), Error);
    EXPECT_EQ(twin->context(), nullptr);
    EXPECT_EQ(twin->runs()[0]->context(), nullptr) << "nothing of the refused app is inserted";
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(context().fetch<TrackedApp>(), QList{app});

    // Once the stored app is deleted, its id is free again, even before saving.
    context().remove(app);
    context().insert(twin);
    context().save();
    EXPECT_EQ(context().fetch<TrackedApp>(), QList{twin});
}

TEST_F(ModelContextTest, ChangingAnAppIdToATakenOneIsRefusedWhereItIsMade) {
    auto first = sampleApp(QStringLiteral("1"));
    auto second = sampleApp(QStringLiteral("2"));
    context().insert(first);
    context().insert(second);
    context().save();

    // The setter itself throws, so a clash surfaces at the assignment and not at a later save.
    EXPECT_THROW(second->setAppId(QStringLiteral("1")), Error);
    EXPECT_EQ(second->appId(), QStringLiteral("2")) << "the old value stays";
    EXPECT_FALSE(context().hasChanges());
    second->setName(QStringLiteral("Still saves"));
    EXPECT_NO_THROW(context().save());

    // A free id is taken at once, and the id it left is free for another app.
    second->setAppId(QStringLiteral("3"));
    // Works before any save: second has just moved from 2 to 3, which leaves 2 free for first.
    first->setAppId(QStringLiteral("2"));
    context().save();
    // An app outside the store is not held to the store's ids until it is inserted.
    auto loose = sampleApp(QStringLiteral("9"));
    loose->setAppId(QStringLiteral("3"));
    // Id 3 now belongs to second, so the clash that setAppId() let pass is caught on insertion.
    EXPECT_THROW(context().insert(loose), Error);
}

TEST_F(ModelContextTest, HasChangesFollowsRealChangesOnly) {
    EXPECT_FALSE(context().hasChanges());
    auto app = sampleApp(QStringLiteral("1"));
    context().insert(app);
    EXPECT_TRUE(context().hasChanges());
    context().save();
    EXPECT_FALSE(context().hasChanges());

    // Assigning the value a field already holds is not a change. The artwork line relies on the
    // sample app starting without an artwork URL.
    app->setName(app->name());
    app->setArtworkURL(std::nullopt);
    EXPECT_FALSE(context().hasChanges());
    app->setAscConnected(true);
    EXPECT_TRUE(context().hasChanges());
    context().save();

    // An object inserted and deleted before saving leaves nothing to save.
    auto transient = sampleApp(QStringLiteral("2"));
    context().insert(transient);
    context().remove(transient);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ModelContextTest, ChangedIsEmittedOncePerRealChange) {
    auto app = sampleApp(QStringLiteral("1"));
    context().insert(app);
    context().save();
    int appChanges = 0;
    int contextChanges = 0;
    // Connected after the save, so the insertion is not part of either count.
    QObject::connect(app.get(), &PersistentModel::changed, [&] { ++appChanges; });
    QObject::connect(&context(), &ModelContext::changed, [&] { ++contextChanges; });

    app->setSubtitle(QStringLiteral("New subtitle"));
    EXPECT_EQ(appChanges, 1);
    EXPECT_EQ(contextChanges, 1);
    // Neither call alters anything: the subtitle is already set, and the sync time is still empty.
    app->setSubtitle(QStringLiteral("New subtitle"));
    app->setListingSyncedAt(std::nullopt);
    EXPECT_EQ(appChanges, 1);
    app->setListingSyncedAt(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(appChanges, 2);
    app->appendRun(sampleRun(QStringLiteral("us")));
    EXPECT_EQ(appChanges, 3) << "the owner's list changed";
}

TEST_F(ModelContextTest, ChangesOfOneTypeReachOnlyItsFollowers) {
    auto app = sampleApp(QStringLiteral("1"));
    context().insert(app);
    auto run = sampleRun(QStringLiteral("us"));
    // The run is attached before the followers register, because appending it would count as a
    // change of the app.
    app->appendRun(run);
    QObject receiver;
    int appChanges = 0;
    int listChanges = 0;
    context().onChangeOf<TrackedApp>(&receiver, [&] { ++appChanges; });
    // One follower for two types; it is called when either of them changes.
    context().onChangeOf<TrackedApp, Exploration>(&receiver, [&] { ++listChanges; });

    run->setJudge(QStringLiteral("other"));
    run->appendKeyword(sampleKeyword(QStringLiteral("word")));
    EXPECT_EQ(appChanges, 0) << "a run and its results are not the app";

    app->setName(QStringLiteral("Renamed"));
    EXPECT_EQ(appChanges, 1);
    auto exploration = std::make_shared<Exploration>();
    context().insert(exploration);
    EXPECT_EQ(appChanges, 1);
    // One call for the rename and one for the new exploration.
    EXPECT_EQ(listChanges, 2);

    auto second = sampleApp(QStringLiteral("2"));
    second->appendRun(sampleRun(QStringLiteral("gb")));
    context().insert(second);
    EXPECT_EQ(appChanges, 2) << "an insertion is told once per type";
    context().remove(second);
    EXPECT_EQ(appChanges, 3);
}

TEST_F(ModelContextTest, AutosaveWritesOnceAtTheNextEventLoopTurn) {
    context().setAutosaveEnabled(true);
    int saves = 0;
    QObject::connect(&context(), &ModelContext::saved, [&] { ++saves; });
    auto app = sampleApp(QStringLiteral("1"));
    context().insert(app);
    // A second change before the event loop turns must join the save already due, so saves ends at
    // 1 and not 2.
    app->setName(QStringLiteral("Renamed"));
    EXPECT_TRUE(context().hasChanges());
    EXPECT_EQ(saves, 0);

    // Delivers the events already posted without entering the event loop, which makes the deferred
    // save happen at a known point.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ModelContextTest, FetchFiltersSortsAndLimits) {
    // Neither ascending nor descending, so insertion order cannot be mistaken for a sorted result.
    const QStringList ids{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
    for (const QString& id : ids) {
        auto app = sampleApp(id);
        // The id doubles as the day in January 2025, so sorting by last use, newest first, gives
        // 3, 2, 1.
        app->setLastUsed(QDateTime(QDate(2025, 1, id.toInt()), QTime(8, 0), Qt::UTC));
        context().insert(app);
    }
    const auto appIds = [](const QList<std::shared_ptr<TrackedApp>>& apps) {
        QStringList result;
        for (const auto& app : apps) {
            result.append(app->appId());
        }
        return result;
    };
    // Nothing is saved in this test, so fetches and counts must also see objects that are only
    // inserted.
    EXPECT_EQ(appIds(context().fetch<TrackedApp>()), ids) << "insertion order";
    EXPECT_EQ(appIds(context().fetch<TrackedApp>(
                  {.sortBefore = sortBy(&TrackedApp::lastUsed, SortOrder::Descending)})),
              (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // The filter leaves 3 and 1, sorting makes that 1, 3, and the limit keeps 1. Applying the
    // limit any earlier would leave 3 or nothing at all.
    EXPECT_EQ(appIds(context().fetch<TrackedApp>(
                  {.filter = [](const TrackedApp& app) { return app.appId() != "2"; },
                   .sortBefore = sortBy(&TrackedApp::appId),
                   .limit = 1})),
              QStringList{QStringLiteral("1")});
    // Compares the ids as strings, which matches number order here because each has a single
    // digit.
    EXPECT_EQ(context().count<TrackedApp>([](const TrackedApp& app) { return app.appId() < "3"; }),
              2);
}

TEST_F(ModelContextTest, ObjectsOfOneStoreCannotJoinAnother) {
    auto other = ModelContainer::inMemory(Schema::current());
    other->mainContext().setAutosaveEnabled(false);
    auto app = sampleApp(QStringLiteral("1"));
    auto run = sampleRun(QStringLiteral("us"));
    context().insert(app);
    // The run now belongs to the other container's context, while the app belongs to this one.
    other->mainContext().insert(run);
    EXPECT_THROW(app->appendRun(run), Error);
    // The refused append must leave the owner's list as it was.
    EXPECT_TRUE(app->runs().isEmpty());
}

TEST_F(ModelContextTest, ExplorationsAreStoredOnTheirOwn) {
    auto exploration = std::make_shared<Exploration>();
    exploration->setId(QUuid::createUuid());
    exploration->setName(QStringLiteral("Photo editors"));
    // Inserted directly, with no app as its owner.
    context().insert(exploration);
    context().save();
    EXPECT_EQ(context().fetch<Exploration>(), QList{exploration});
    EXPECT_TRUE(exploration->keptJSON().isEmpty());
}

} // namespace
} // namespace vantora
