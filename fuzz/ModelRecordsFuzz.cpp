// The records the program stores and caches as JSON, read back from files it does not control.
#include "FuzzInput.h"
#include "model/Candidate.h"
#include "model/ExploreResults.h"
#include "model/Judgment.h"
#include "model/Listing.h"
#include "model/RankingList.h"
#include "model/SearchChoices.h"
#include "model/SerpEntry.h"
#include "model/Weights.h"

using namespace vantora;

// The first byte picks, in this order: 0 Candidate ... 7 Weights.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::readOneRecord<Candidate, ExploreResults, Judgment, Listing, RankingList, SearchChoices,
                        SerpEntry, Weights>(data, size);
    return 0;
}
