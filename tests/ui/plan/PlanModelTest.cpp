/*
 * Builds plan models from an app, a run and the user defaults, and checks what they say about
 * subtitles, lost searches and the change that follows from the plan. Input goes in through the
 * fixture: snapshots for the listing, stored entries for an applied subtitle or the fill switch,
 * and a run with its keywords. PlanModel::build reads them when it is called, so a setting has to
 * be written first and the model built again to show it. Tests that loop over cases create a new
 * fixture for each, because snapshots and defaults would otherwise carry over.
 */
#include <gtest/gtest.h>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "plan/FillKeywordField.h"
#include "platform/UserDefaults.h"
#include "support/ui/PlanRunFixture.h"
#include "ui/plan/PlanModel.h"

namespace vantora {
namespace {

class PlanModelTest : public ::testing::Test, public test::PlanRunFixture {
protected:
    // The last argument is a lookup that has no answer for any string, so nothing checked through
    // this helper rests on a number from it.
    PlanModel build(const std::shared_ptr<AnalysisRun>& run) {
        return PlanModel::build(*app, *run, KeywordRow::rows(*run), services->defaults(), {},
                                [](const QString&) { return std::optional<qint64>(); });
    }
};

TEST_F(PlanModelTest, AnAppliedSubtitleCountsUnlessItIsTheCurrentOneInOtherLetters) {
    const auto run = addRun(QStringLiteral("US"), habitSearches());
    // Differs from the current subtitle only in its capitals, so it counts as already in place and
    // the plan keeps the current spelling.
    setAppliedSubtitle(services->defaults(), app->appId(), QStringLiteral("us"),
                       QStringLiteral("DAILY HABIT TRACKER"));
    PlanModel model = build(run);
    EXPECT_FALSE(model.applied.has_value());
    EXPECT_EQ(model.planSubtitle, QStringLiteral("Daily Habit Tracker"));
    EXPECT_FALSE(model.previewing);

    // The entry is keyed by the lower-cased storefront, so "US" and "us" share it.
    setAppliedSubtitle(services->defaults(), app->appId(), QStringLiteral("US"),
                       QStringLiteral("Streak Goals & Routines"));
    model = build(run);
    EXPECT_EQ(model.applied, QStringLiteral("Streak Goals & Routines"));
    EXPECT_EQ(model.planSubtitle, QStringLiteral("Streak Goals & Routines"));
    EXPECT_TRUE(model.previewing);
    EXPECT_EQ(model.plannedState.subtitle, QStringLiteral("Streak Goals & Routines"));
}

TEST_F(PlanModelTest, APendingSubtitleComesFromANewerVersionOfTheLiveLocaleOnly) {
    struct Case {
        QString locale;
        QString subtitle;
        QString version;
        bool pending;
    };
    // Each row after the first changes one thing: the same version as the live one, no subtitle,
    // the same subtitle as the live one, or another locale. Any one of these is enough to leave
    // nothing pending.
    const QList<Case> cases{
        {QStringLiteral("en-US"), QStringLiteral("Routines That Stick"), QStringLiteral("2.1"), true},
        {QStringLiteral("en-US"), QStringLiteral("Routines That Stick"), QStringLiteral("2.0"), false},
        {QStringLiteral("en-US"), QString(), QStringLiteral("2.1"), false},
        {QStringLiteral("en-US"), QStringLiteral("Habits Live"), QStringLiteral("2.1"), false},
        {QStringLiteral("en-GB"), QStringLiteral("Routines That Stick"), QStringLiteral("2.1"), false},
    };
    for (const Case& test : cases) {
        test::PlanRunFixture fresh;
        fresh.addSnapshot(QStringLiteral("en-US"), QStringLiteral("Habits Live"),
                          QStringLiteral("streak,goal"), QStringLiteral("2.0"), true);
        // The second snapshot is the candidate; it differs from the live one above in its last
        // argument, false instead of true.
        fresh.addSnapshot(test.locale, test.subtitle, QString(), test.version, false);
        const auto pending = PlanSubtitleChoice::pendingSubtitle(*fresh.app, QStringLiteral("us"),
                                                        fresh.app->subtitle(QStringLiteral("us")));
        EXPECT_EQ(pending.has_value(), test.pending) << test.locale.toStdString() << test.version.toStdString();
        // The version can be read only where there is a result; a wrongly missing one has already
        // failed the check above.
        if (pending) {
            EXPECT_EQ(pending->version, test.version);
        }
    }
}

TEST_F(PlanModelTest, LossesAreRankedSearchesTheLiveListingCoversAndThePlanWouldNot) {
    // The two listings differ only in the keyword field: the plan gives up mood and journal and
    // keeps water.
    const ListingState live{QStringLiteral("Streakly"), QStringLiteral("Habit Tracker"),
                            QStringLiteral("mood,journal,water"), {}};
    const ListingState planned{QStringLiteral("Streakly"), QStringLiteral("Habit Tracker"),
                               QStringLiteral("water"), {}};
    // The live listing does not cover water log, as log is nowhere in it, and habit tracker stays
    // covered by the subtitle, so neither is a loss. The search mood journal stands first here but
    // comes out last, so the result does not simply follow this order.
    const QStringList followed{QStringLiteral("mood journal"), QStringLiteral("journal"),
                               QStringLiteral("water log"), QStringLiteral("habit tracker"),
                               QStringLiteral("mood")};
    const QMap<QString, qint64> ranks{{QStringLiteral("mood journal"), 9},
                                      {QStringLiteral("journal"), 9},
                                      {QStringLiteral("mood"), 3}};
    const auto losses = PlanModel::coverageLosses(
        live, planned, followed, [&ranks](const QString& search) -> std::optional<qint64> {
            // QMap::value() would return 0 for an absent search, which reads like a rank, so
            // absence is told apart first.
            if (!ranks.contains(search)) {
                return std::nullopt;
            }
            return ranks.value(search);
        });
    ASSERT_EQ(losses.size(), 3);
    // Rank 3 comes before rank 9. The two searches at 9 come out as journal, then mood journal,
    // against their order in the input.
    EXPECT_EQ(losses[0].search, QStringLiteral("mood"));
    EXPECT_EQ(losses[1].search, QStringLiteral("journal"));
    EXPECT_EQ(losses[2].search, QStringLiteral("mood journal"));
    // A search of several words names those that the plan lacks, in the order of the search.
    EXPECT_EQ(losses[2].missing, (QStringList{QStringLiteral("mood"), QStringLiteral("journal")}));
}

TEST_F(PlanModelTest, ThePlanChangeIsForTheLiveLocaleAndNamesOnlyANewSubtitle) {
    struct Case {
        QString storefront;
        QString liveLocale;
        QString applied;
        QString locale;
    };
    // The live locale wins, even en-GB for the us storefront. Without one, de leads to de-DE
    // through its storefront, while zz leads to no locale of its own and falls back to the app's
    // primary one, fr-FR.
    const QList<Case> cases{
        {QStringLiteral("us"), QStringLiteral("en-GB"), QString(), QStringLiteral("en-GB")},
        {QStringLiteral("us"), QStringLiteral("en-US"), QStringLiteral("Streak Goals"),
         QStringLiteral("en-US")},
        {QStringLiteral("de"), QString(), QString(), QStringLiteral("de-DE")},
        {QStringLiteral("zz"), QString(), QStringLiteral("Streak Goals"), QStringLiteral("fr-FR")},
    };
    for (const Case& test : cases) {
        test::PlanRunFixture fresh;
        fresh.app->setPrimaryLocale(QStringLiteral("fr-FR"));
        if (!test.liveLocale.isEmpty()) {
            fresh.addSnapshot(test.liveLocale, QStringLiteral("Habits Live"),
                              QStringLiteral("streak,goal"), QStringLiteral("2.0"), true);
        }
        if (!test.applied.isEmpty()) {
            setAppliedSubtitle(fresh.services->defaults(), fresh.app->appId(), test.storefront,
                               test.applied);
        }
        const auto run = fresh.addRun(test.storefront, habitSearches());
        // Index 3 needs habitSearches() to give at least four keywords. The selection is made
        // before the model is built, since the plan is packed during the build.
        run->keywords()[3]->setSelected(true);
        const PlanModel model = PlanModel::build(
            *fresh.app, *run, KeywordRow::rows(*run), fresh.services->defaults(), {},
            [](const QString&) { return std::optional<qint64>(); });
        const std::string label = (test.storefront + u' ' + test.liveLocale).toStdString();
        EXPECT_EQ(model.planChange.locale, test.locale) << label;
        EXPECT_EQ(model.planChange.planLocale, test.locale) << label;
        EXPECT_FALSE(model.planChange.name.has_value()) << label;
        // Without an applied subtitle the optional stays empty, which is not the same as holding
        // an empty string.
        EXPECT_EQ(model.planChange.subtitle,
                  test.applied.isEmpty() ? std::nullopt : std::optional(test.applied))
            << label;
        EXPECT_EQ(model.planChange.keywords, model.plan.pack.field) << label;
        EXPECT_FALSE(model.plan.pack.field.isEmpty()) << label;
    }
}

TEST_F(PlanModelTest, ARunWhoseListingDoesNotReadBuildsNoPlan) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    // The JSON breaks off after the colon and does not parse; the build still returns a model and
    // reports the failure through hasListing.
    run->setListingJSON(QByteArray("{\"name\":"));
    EXPECT_FALSE(build(run).hasListing);
}

TEST_F(PlanModelTest, TheFillSwitchDecidesWhetherSpareCharactersAreFilled) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    run->keywords()[3]->setSelected(true);
    // Built before the switch is turned off; a model keeps its own result, so the two can be
    // compared afterwards.
    const PlanModel filled = build(run);
    setFillKeywordField(services->defaults(), false);
    const PlanModel bare = build(run);
    EXPECT_TRUE(filled.fill);
    EXPECT_FALSE(bare.fill);
    EXPECT_TRUE(bare.plan.pack.filled.isEmpty());
    // The check asks for at least as many words, not for more, since spare room can stay empty
    // when no further word fits.
    EXPECT_GE(filled.plan.pack.words.size(), bare.plan.pack.words.size());
}

} // namespace
} // namespace vantora
