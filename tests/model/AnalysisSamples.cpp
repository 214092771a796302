/*
 * Supplies fixed values for the model tests to store, reread and compare. The listing, candidate
 * and judgment come out equal on repeated calls; the scored keyword combines the latter two and
 * takes a new id each time, so a test must keep the copy it wants to compare with.
 */
#include "AnalysisSamples.h"

#include <QUuid>

namespace vantora::test {

Listing fullListing() {
    return Listing{"123",
                   "us",
                   "Tally",
                   "Count anything",
                   {"Utilities", "Productivity"},
                   "A counter.",
                   "Counts things",
                   "Tally Ltd",
                   "https://example.com/icon.png"};
}

Candidate fullCandidate() {
    return Candidate{"tally counter", "us", 41.5, 12.25, 7, "T,A", {"title:Counter", "hint:x"}};
}

Judgment fullJudgment() {
    return Judgment{0.8,
                    0.6,
                    2.0,
                    {{"0", 0.1}, {"3", 0.9}},
                    0.7,
                    "generic_category",
                    {{"generic_category", 1.0}},
                    0.95,
                    "kelo:kelo-latest",
                    321};
}

ScoredKeyword fullScoredKeyword() {
    ScoredKeyword scored;
    scored.id = QUuid::createUuid();
    scored.candidate = fullCandidate();
    scored.serp = {{"9", "Counter+", "Utilities", 1234}, {"8", "Clicker", "Productivity", 0}};
    scored.judgment = fullJudgment();
    // Composite and placement are set by hand and not worked out from the judgment.
    scored.composite = 77;
    scored.placement = "title 1";
    return scored;
}

} // namespace vantora::test
