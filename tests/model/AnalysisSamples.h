#pragma once

#include <QString>

#include "model/Candidate.h"
#include "model/Judgment.h"
#include "model/Listing.h"
#include "model/ScoredKeyword.h"

namespace vantora::test {

// Analysis values with every field set, optional ones included.
Listing fullListing();
Candidate fullCandidate();
Judgment fullJudgment();
// A scored keyword with a fresh id around the full candidate and judgment, two top results and
// a plan placement.
ScoredKeyword fullScoredKeyword();

} // namespace vantora::test
