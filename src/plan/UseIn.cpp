/*
 * Converts between listing places and their section titles; the switch supplies the texts that the
 * reverse lookup and the hash both use.
 */
#include "plan/UseIn.h"

#include <QHashFunctions>

namespace vantora {

QString rawValue(UseIn useIn) {
    switch (useIn) {
    case UseIn::title:
        return QStringLiteral("Title or subtitle");
    case UseIn::keywordField:
        return QStringLiteral("Keyword field");
    case UseIn::consider:
        return QStringLiteral("Worth considering");
    case UseIn::weakFit:
        return QStringLiteral("Weak fit");
    }
    return {};
}

// Searches allUseInCases, so a case left out of that array would never be found here.
std::optional<UseIn> useInFromRawValue(const QString& raw) {
    for (UseIn useIn : allUseInCases) {
        if (rawValue(useIn) == raw) {
            return useIn;
        }
    }
    return std::nullopt;
}

size_t qHash(UseIn useIn, size_t seed) {
    return qHash(rawValue(useIn), seed);
}

} // namespace vantora
