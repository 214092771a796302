/*
 * Hashes a weak-fit item over the same four fields that its defaulted equality compares.
 */
#include "plan/WeakFitItem.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"

namespace vantora {

size_t qHash(const WeakFitItem& item, size_t seed) {
    seed = qHashMulti(seed, item.id, item.text, item.reason);
    return ValueHashing::combine(seed, item.intent);
}

} // namespace vantora
