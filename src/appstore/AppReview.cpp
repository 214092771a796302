#include "appstore/AppReview.h"

#include <QHashFunctions>

namespace vantora {

size_t qHash(const AppReview& review, size_t seed) {
    seed = qHashMulti(seed, review.id, review.rating, review.title, review.body, review.version,
                      review.author);
    // Dates that name the same instant compare equal whatever their zone, so hash the instant.
    return review.date ? qHashMulti(seed, true, review.date->toMSecsSinceEpoch())
                       : qHashMulti(seed, false);
}

} // namespace vantora
