/*
 * Hashes all seven fields that equality compares, passing the seed from step to step, so equal
 * keywords hash alike.
 */
#include "model/ScoredKeyword.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"

namespace vantora {

size_t qHash(const ScoredKeyword& keyword, size_t seed) {
    seed = qHashMulti(seed, keyword.id, keyword.candidate);
    // Mixing in the length first marks where the variable-length list ends.
    seed = qHashMulti(seed, keyword.serp.size());
    for (const SerpEntry& entry : keyword.serp) {
        seed = qHashMulti(seed, entry);
    }
    seed = qHashMulti(seed, keyword.judgment);
    seed = ValueHashing::combine(seed, keyword.composite);
    return qHashMulti(seed, keyword.placement, keyword.ownBrand);
}

} // namespace vantora
