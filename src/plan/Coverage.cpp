/*
 * Maps the coverage cases to display wording and to raw values, reads raw values back, and hashes
 * a case through its raw value.
 */
#include "plan/Coverage.h"

#include <QHashFunctions>

namespace vantora {

bool isFull(Coverage coverage) {
    return coverage == Coverage::title || coverage == Coverage::subtitle ||
           coverage == Coverage::keywordField;
}

QString coverageWords(Coverage coverage) {
    switch (coverage) {
    case Coverage::title:
        return QStringLiteral("title");
    case Coverage::subtitle:
        return QStringLiteral("subtitle");
    case Coverage::keywordField:
        return QStringLiteral("keyword field");
    case Coverage::partly:
        return QStringLiteral("some words");
    case Coverage::none:
        break;
    }
    return QStringLiteral("not covered");
}

QString rawValue(Coverage coverage) {
    switch (coverage) {
    case Coverage::title:
        return QStringLiteral("title");
    case Coverage::subtitle:
        return QStringLiteral("subtitle");
    case Coverage::keywordField:
        return QStringLiteral("keywordField");
    case Coverage::partly:
        return QStringLiteral("partly");
    case Coverage::none:
        return QStringLiteral("none");
    }
    // Reached only by a value outside the enumerators, and then gives a null string.
    return {};
}

// Parses by comparing the text with rawValue of each listed case, so a new case must join this
// list too. The match is exact: "keywordField" parses, while the display wording "keyword field"
// gives no value.
std::optional<Coverage> coverageFromRawValue(const QString& raw) {
    for (Coverage coverage : {Coverage::title, Coverage::subtitle, Coverage::keywordField,
                              Coverage::partly, Coverage::none}) {
        if (rawValue(coverage) == raw) {
            return coverage;
        }
    }
    return std::nullopt;
}

size_t qHash(Coverage coverage, size_t seed) {
    return qHash(rawValue(coverage), seed);
}

} // namespace vantora
