/*
 * Checks how stored competitor JSON turns into CompetitorEntry values, one object at a time and as
 * a run's whole list. The first test parses each text and hands it to CompetitorEntry::fromJson
 * through read; the second puts metadata text on an AnalysisRun and reads it back with
 * CompetitorEntry::entries.
 */
#include <gtest/gtest.h>

#include "analysis/CompetitorEntry.h"
#include "model/AnalysisRun.h"

namespace vantora {
namespace {

std::optional<CompetitorEntry> read(const char* json) {
    return CompetitorEntry::fromJson(JSONValue::fromJson(json));
}

TEST(CompetitorEntryTest, ReadsStoredCompetitorObjects) {
    // A string name is required, and an app_id that is absent or not a string gives way to the
    // name as id. Numbers may come as text, so "0.7" reads as 0.7, yet " 0.7" with its leading
    // space gives no same_kind. Hits of 2.9 drop to 2.
    const struct {
        const char* json;
        std::optional<CompetitorEntry> entry;
    } cases[] = {
        {R"({"app_id":"123","name":"A","same_kind":0.82,"hits":3,"ratings":1500})",
         CompetitorEntry{"123", "A", 0.82, 3, 1500}},
        {R"({"name":"A"})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
        {R"({"app_id":123,"name":"A"})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
        {R"({"app_id":"1"})", std::nullopt},
        {R"({"name":5})", std::nullopt},
        {R"("A")", std::nullopt},
        {R"({"name":"A","same_kind":"0.7"})", CompetitorEntry{"A", "A", 0.7, 0, 0}},
        {R"({"name":"A","same_kind":" 0.7"})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
        {R"({"name":"A","same_kind":""})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
        {R"({"name":"A","same_kind":null})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
        {R"({"name":"A","hits":2.9,"ratings":"4"})", CompetitorEntry{"A", "A", std::nullopt, 2, 4}},
        {R"({"name":"A","hits":true})", CompetitorEntry{"A", "A", std::nullopt, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json), c.entry);
    }
}

TEST(CompetitorEntryTest, ReadsARunsListInStoredOrder) {
    // The bare string "B" is skipped, and both objects with id "1" stay, as entries merges no
    // duplicates.
    const struct {
        const char* meta;
        QStringList ids;
    } cases[] = {
        {R"({"competitors":[{"app_id":"1","name":"A"},"B",{"app_id":"1","name":"C"}]})",
         {"1", "1"}},
        {R"({"competitors":{"name":"A"}})", {}},
        {R"({"other":[]})", {}},
        {"not json", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meta);
        AnalysisRun run;
        run.setMetaJSON(c.meta);
        QStringList ids;
        for (const CompetitorEntry& entry : CompetitorEntry::entries(run)) {
            ids.append(entry.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
    // Only the rating count differs, 10 against 11, so equality must cover it.
    const CompetitorEntry a{"1", "A", std::nullopt, 1, 10};
    const CompetitorEntry b{"1", "A", std::nullopt, 1, 11};
    EXPECT_NE(a, b);
}

} // namespace
} // namespace vantora
