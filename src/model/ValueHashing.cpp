/*
 * Folds one value at a time into a running seed and returns the new seed for the next call, so the
 * order of calls is part of the hash. Optionals fold a presence flag ahead of the value.
 */
#include "model/ValueHashing.h"

#include <QHashFunctions>

namespace vantora::ValueHashing {

size_t combine(size_t seed, double value) {
    // Adding 0.0 turns -0.0 into 0.0, which compare equal and so must hash alike.
    return qHashMulti(seed, value + 0.0);
}

size_t combine(size_t seed, const std::optional<double>& value) {
    // Goes through the plain double overload so that an optional holding -0.0 hashes like one
    // holding 0.0.
    return value ? combine(qHashMulti(seed, true), *value) : qHashMulti(seed, false);
}

size_t combine(size_t seed, const std::optional<qint64>& value) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

size_t combine(size_t seed, const std::optional<QString>& value) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

size_t combine(size_t seed, const std::optional<QStringList>& value) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

size_t combine(size_t seed, const QMap<QString, double>& map) {
    seed = qHashMulti(seed, map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        seed = combine(qHashMulti(seed, it.key()), it.value());
    }
    return seed;
}

} // namespace vantora::ValueHashing
