/*
 * Answers word questions about one listing state by building a ListingWords for each call, and
 * compares states by their exact field texts.
 */
#include "plan/ListingState.h"

#include <QHashFunctions>

#include "plan/ListingWords.h"

namespace vantora {

Coverage ListingState::coverage(const QString& search) const {
    return ListingWords(*this).coverage(search);
}

QStringList ListingState::missingWords(const QString& search) const {
    return ListingWords(*this).missingWords(search);
}

size_t qHash(const ListingState& state, size_t seed) {
    return qHashMulti(seed, state.title, state.subtitle, state.keywords, state.version);
}

// Two states that differ only in version are unequal under operator== yet give an empty list here,
// so this isn't a substitute for equality.
QStringList changedFields(const ListingState& before, const ListingState& after) {
    QStringList fields;
    if (before.title != after.title) {
        fields.append(QStringLiteral("title"));
    }
    if (before.subtitle != after.subtitle) {
        fields.append(QStringLiteral("subtitle"));
    }
    if (before.keywords != after.keywords) {
        fields.append(QStringLiteral("keyword field"));
    }
    return fields;
}

} // namespace vantora
