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
#include "platform/JsonDecode.h"

using namespace vantora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto selected = fuzz::select(data, size, 8);
    const unsigned choice = selected.choice;
    const QByteArray& input = selected.input;
    QJsonObject object;
    try {
        object = parseJsonObject(input);
    } catch (const Error&) {
        return 0;
    }
    switch (choice) {
    case 0: fuzz::readAndReadBack<Candidate>(object); break;
    case 1: fuzz::readAndReadBack<ExploreResults>(object); break;
    case 2: fuzz::readAndReadBack<Judgment>(object); break;
    case 3: fuzz::readAndReadBack<Listing>(object); break;
    case 4: fuzz::readAndReadBack<RankingList>(object); break;
    case 5: fuzz::readAndReadBack<SearchChoices>(object); break;
    case 6: fuzz::readAndReadBack<SerpEntry>(object); break;
    default: fuzz::readAndReadBack<Weights>(object); break;
    }
    return 0;
}
