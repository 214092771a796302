/*
 * Checks how a stored run turns into table rows. Each test builds keywords with judged(), passes
 * them through storedRun() into an in-memory store, and compares what KeywordRow::rows() returns
 * with the run's own results. Two orders are in play: run->keywords()[i] follows the order of
 * appending, while rows[i] follows the sort by score and text.
 */
#include <gtest/gtest.h>

#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "plan/KeywordRow.h"
#include "plan/Placement.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {
namespace {

// Realism is fixed at 3 and store fit stays unset, so intent is the only judged number that
// differs between these keywords. Each call draws a new id; keywords share one only where a test
// copies or assigns it.
ScoredKeyword judged(const QString& text, double intent, const QString& kind) {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = text;
    keyword.candidate.source = QStringLiteral("M");
    keyword.candidate.origins = {QStringLiteral("competitor")};
    keyword.judgment.intent = intent;
    keyword.judgment.realism = 3;
    keyword.judgment.kind = kind;
    keyword.judgment.judge = QStringLiteral("kelo:kelo-latest");
    // Stored scores are stale on purpose: rows must derive them afresh.
    keyword.composite = 99;
    keyword.placement = QStringLiteral("review");
    return keyword;
}

class KeywordRowsTest : public ::testing::Test {
protected:
    void SetUp() override { m_store = ModelContainer::inMemory(Schema::current()); }

    // Appends the results one by one in list order, so a test can address a keyword by its
    // position in the list it passed. The listing is filled in because a run without a readable
    // one yields no rows.
    std::shared_ptr<AnalysisRun> storedRun(const QList<ScoredKeyword>& keywords) {
        AnalysisResults results;
        results.listing.appId = QStringLiteral("123");
        results.listing.country = QStringLiteral("us");
        results.listing.name = QStringLiteral("Tally Counter");
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = QStringLiteral("kelo:kelo-latest");
        auto run = std::make_shared<AnalysisRun>(results);
        ModelContext& context = m_store->mainContext();
        context.insert(run);
        for (const ScoredKeyword& keyword : keywords) {
            auto result = std::make_shared<KeywordResult>(keyword);
            context.insert(result);
            run->appendKeyword(result);
        }
        return run;
    }

    std::unique_ptr<ModelContainer> m_store;
};

TEST_F(KeywordRowsTest, RowsAreScoredAfreshAndOrderedByScoreThenLowerCasedText) {
    const auto run = storedRun({
        judged(QStringLiteral("budget"), 0.8, QStringLiteral("specific_need_or_feature")),
        judged(QStringLiteral("Alarm"), 0.8, QStringLiteral("specific_need_or_feature")),
        judged(QStringLiteral("habit tracker"), 0.95, QStringLiteral("generic_category")),
        judged(QStringLiteral("weather"), 0.1, QStringLiteral("unrelated")),
    });
    // Position 1 in append order is "Alarm", which also ends up as row 1: "habit tracker" moves
    // from 2 to 0 and "budget" from 0 to 2.
    run->keywords()[1]->setSelected(true);

    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].text, QStringLiteral("habit tracker"));
    EXPECT_EQ(rows[1].text, QStringLiteral("Alarm"));
    EXPECT_EQ(rows[2].text, QStringLiteral("budget"));
    EXPECT_EQ(rows[3].text, QStringLiteral("weather"));
    EXPECT_TRUE(rows[1].selected);
    EXPECT_FALSE(rows[2].selected);
    EXPECT_EQ(rows[3].placement, Placement::notOurSearcher());
    EXPECT_NE(rows[0].composite, 99.0);
    EXPECT_EQ(rows[0].origins, QStringList{QStringLiteral("competitor")});
}

TEST_F(KeywordRowsTest, EqualScoresAndTextsKeepTheOrderTheResultsWereRead) {
    // Both texts lower-case to "counter" and score alike, so neither sort key separates them and
    // the order of appending decides. Only the ids tell the rows apart.
    auto first = judged(QStringLiteral("Counter"), 0.7, QStringLiteral("generic_category"));
    auto second = judged(QStringLiteral("counter"), 0.7, QStringLiteral("generic_category"));
    const auto run = storedRun({first, second});
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, first.id);
    EXPECT_EQ(rows[1].id, second.id);
}

TEST_F(KeywordRowsTest, ARunWithoutAReadableListingHasNoRows) {
    const auto run =
        storedRun({judged(QStringLiteral("alarm"), 0.9, QStringLiteral("generic_category"))});
    // Empty bytes, JSON cut off midway, and valid JSON that is an array instead of an object. The
    // run keeps its keyword throughout, so the listing alone empties the rows.
    for (const QByteArray& listing : {QByteArray(), QByteArray("{\"name\":"), QByteArray("[]")}) {
        run->setListingJSON(listing);
        EXPECT_TRUE(KeywordRow::rows(*run).isEmpty()) << listing.constData();
    }
}

TEST_F(KeywordRowsTest, TheFirstResultReadHoldsTheTickOfADuplicatedId) {
    auto keyword = judged(QStringLiteral("alarm"), 0.9, QStringLiteral("generic_category"));
    // Storing one keyword twice gives two results with the same id. Only the first gets ticked,
    // yet both rows show it.
    const auto run = storedRun({keyword, keyword});
    run->keywords()[0]->setSelected(true);
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].selected);
    EXPECT_TRUE(rows[1].selected);
}

// The sort puts the rows in another order than the results were read in; each row still shows
// the top results of the result it was made from, two results of one id among them.
TEST_F(KeywordRowsTest, EachRowCarriesTheTopResultsOfItsOwnResult) {
    const auto withTop = [](ScoredKeyword keyword, const QString& appName) {
        keyword.serp = {SerpEntry{QStringLiteral("1"), appName, QStringLiteral("Health"), 10}};
        return keyword;
    };
    const ScoredKeyword low =
        withTop(judged(QStringLiteral("weather"), 0.1, QStringLiteral("unrelated")),
                QStringLiteral("Low"));
    ScoredKeyword twinLow =
        withTop(judged(QStringLiteral("alarm"), 0.2, QStringLiteral("generic_category")),
                QStringLiteral("Twin low"));
    ScoredKeyword twinHigh =
        withTop(judged(QStringLiteral("alarm clock"), 0.9, QStringLiteral("generic_category")),
                QStringLiteral("Twin high"));
    // With a shared id, finding top results by id would give one twin the other's entries.
    twinHigh.id = twinLow.id;
    ScoredKeyword none = judged(QStringLiteral("budget"), 0.5, QStringLiteral("generic_category"));
    // By intent the rows come out in exactly the reverse of this order, so pairing rows and
    // results by position would fail too.
    const auto run = storedRun({low, twinLow, none, twinHigh});

    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].text, QStringLiteral("alarm clock"));
    for (const KeywordRow& row : rows) {
        for (const auto& result : run->keywords()) {
            // Matched by text because the twins share an id; the four texts are all different, so
            // each row meets one result.
            if (result->text() == row.text) {
                EXPECT_EQ(row.serp.entries(), result->serp()) << row.text.toStdString();
            }
        }
    }
    // value(0) yields a default entry when the list is empty, so a missing entry fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(rows[0].serp.entries().value(0).name, QStringLiteral("Twin high"));
    EXPECT_EQ(rows[1].text, QStringLiteral("budget"));
    EXPECT_TRUE(rows[1].serp.entries().isEmpty());
}

} // namespace
} // namespace vantora
