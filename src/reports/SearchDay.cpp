/*
 * Hashes a search day over all the fields its equality compares, mixing in proceeds last.
 */
#include "reports/SearchDay.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"

namespace vantora {

size_t qHash(const SearchDay& day, size_t seed) {
    return ValueHashing::combine(qHashMulti(seed, day.date, day.impressions, day.downloads),
                                 day.proceeds);
}

} // namespace vantora
