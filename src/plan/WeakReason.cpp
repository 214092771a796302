/*
 * Converts weak reasons to text and back, with one switch feeding both the reverse lookup and the
 * hash.
 */
#include "plan/WeakReason.h"

#include <QHashFunctions>

namespace vantora {

QString rawValue(WeakReason reason) {
    switch (reason) {
    case WeakReason::ownBrand:
        return QStringLiteral("ownBrand");
    case WeakReason::competitorName:
        return QStringLiteral("competitorName");
    case WeakReason::offTopic:
        return QStringLiteral("offTopic");
    case WeakReason::storeDisagrees:
        return QStringLiteral("storeDisagrees");
    case WeakReason::notAPhrase:
        return QStringLiteral("notAPhrase");
    case WeakReason::weakFit:
        return QStringLiteral("weakFit");
    }
    return {};
}

// Matching is exact and case-sensitive: "offTopic" is found on the third pass, while "offtopic"
// runs through all six and gives no value.
std::optional<WeakReason> weakReasonFromRawValue(const QString& raw) {
    for (WeakReason reason : allWeakReasons) {
        if (rawValue(reason) == raw) {
            return reason;
        }
    }
    return std::nullopt;
}

// The argument is a QString, so Qt's overload is chosen and this does not call itself.
size_t qHash(WeakReason weakReason, size_t seed) {
    return qHash(rawValue(weakReason), seed);
}

} // namespace vantora
