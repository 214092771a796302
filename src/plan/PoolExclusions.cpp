/*
 * Collects the lower-cased texts of the given rows and the searches removed in one storefront into
 * a single set.
 */
#include "plan/PoolExclusions.h"

#include "model/SearchChoices.h"
#include "model/TrackedApp.h"

namespace vantora {

QSet<QString> poolExclusions(const TrackedApp& app, const QString& storefront,
                             const QList<KeywordRow>& rows) {
    QSet<QString> excluded;
    for (const KeywordRow& row : rows) {
        excluded.insert(row.text.toLower());
    }
    const auto choices = app.searchChoices();
    // The lookup uses the lower-cased storefront, so "US" and "us" find the same choices. Without
    // an entry, only the rows are excluded.
    const auto found = choices.constFind(storefront.toLower());
    if (found != choices.cend()) {
        excluded.unite(SearchChoices::normalize(found->removed));
    }
    return excluded;
}

} // namespace vantora
