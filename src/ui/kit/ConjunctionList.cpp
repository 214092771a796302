/*
 * Joins strings into a phrase, with a branch of its own for two items, which take no comma.
 */
#include "ui/kit/ConjunctionList.h"

namespace vantora {

QString conjunctionList(const QStringList& items) {
    if (items.size() <= 1) {
        // An empty list gives an empty string.
        return items.value(0);
    }
    if (items.size() == 2) {
        return items[0] + QStringLiteral(" and ") + items[1];
    }
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") +
           items.last();
}

} // namespace vantora
