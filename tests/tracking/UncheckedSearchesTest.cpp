/*
 * Drives one UncheckedSearches through a sequence of changes to a RankTracker and, after each,
 * compares its count both with a written number and with the tracker's own full count. The steps
 * share the tracker, the virtual clock and the kept count, so each expected number depends on the
 * steps before it and their order matters.
 */
#include <functional>

#include "TrackingFixture.h"
#include "platform/Clock.h"
#include "support/RunTask.h"
#include "support/TestStrings.h"
#include "tracking/RankTracker.h"
#include "tracking/UncheckedSearches.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;

class UncheckedSearchesTest : public test::TrackingFixture {
protected:
    UncheckedSearchesTest() {
        // One answer serves every search term, so no step needs its own setup.
        server.answer("GET", "/search", FakeAnswer::json(200, searchBody({42})));
    }

    void check(const QString& appId, const QString& storefront, const QStringList& searches) {
        runVirtual(tracker.check(appId, storefront, searches));
    }

    RankTracker tracker{client};
};

// Counted step by step as results arrive, the searches left agree with a count of every search.
TEST_F(UncheckedSearchesTest, TheKeptCountFollowsEachChangeAsAWholeCountWould) {
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList searches;
        int left;
    };
    // Five entries but four searches, since "Alpha" and "alpha" count as one.
    const QStringList followed{q("Alpha"), q("alpha"), q("beta"), q("Gamma"), q("delta")};
    // By the fifth step alpha, beta and gamma are checked for app 42 in "us", leaving delta. With
    // beta and epsilon given instead, only epsilon is left.
    const Step steps[] = {
        {"nothing recorded yet", [] {}, followed, 4},
        {"one search checked, under another case", [&] { check(q("42"), q("US"), {q("ALPHA")}); },
         followed, 3},
        {"a search checked in another storefront", [&] { check(q("42"), q("gb"), {q("beta")}); },
         followed, 3},
        {"a search checked for another app", [&] { check(q("43"), q("us"), {q("gamma")}); },
         followed, 3},
        {"two more checked", [&] { check(q("42"), q("us"), {q("beta"), q("gamma")}); }, followed, 1},
        {"the searches given change", [] {}, {q("beta"), q("epsilon")}, 1},
        {"the day turns", [&] { clock.advance(24 * 3600); }, followed, 4},
        {"one checked on the new day", [&] { check(q("42"), q("us"), {q("delta")}); }, followed, 3},
        {"every point replaced at once", [&] { tracker.setPoints({}); }, followed, 4},
    };
    UncheckedSearches kept;
    QStringList given = followed;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        if (step.searches != given) {
            given = step.searches;
            // A kept count belongs to the list it was made from, so a changed list must drop it
            // before the next count.
            kept.forget();
        }
        const int counted = kept.count(tracker, q("42"), q("US"), given, Clock::current().today());
        EXPECT_EQ(counted, step.left);
        EXPECT_EQ(counted, tracker.uncheckedToday(q("42"), q("us"), given));
    }
}

} // namespace
} // namespace vantora
