/*
 * Folds the five fields that the defaulted equality compares into one hash, each step seeding the
 * next.
 */
#include "plan/PlanSuggestion.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"

namespace vantora {

size_t qHash(const PlanSuggestion& suggestion, size_t seed) {
    seed = qHashMulti(seed, suggestion.id, suggestion.text);
    seed = ValueHashing::combine(seed, suggestion.fit);
    return qHashMulti(seed, suggestion.why, suggestion.alreadyThere);
}

} // namespace vantora
