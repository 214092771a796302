/*
 * Lists the exploration modes and maps each to its text and back. Parsing walks the list, so a new
 * mode needs an entry there as well as a case in rawValue.
 */
#include "explore/ExploreMode.h"

namespace vantora {

const QList<ExploreMode>& allExploreModes() {
    static const QList<ExploreMode> modes{ExploreMode::niche, ExploreMode::rankedFor};
    return modes;
}

QString rawValue(ExploreMode mode) {
    switch (mode) {
    case ExploreMode::niche:
        return QStringLiteral("Apps like it");
    case ExploreMode::rankedFor:
        return QStringLiteral("Keywords it ranks for");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about an unhandled mode.
    return QString();
}

std::optional<ExploreMode> exploreModeFromRawValue(const QString& text) {
    for (ExploreMode mode : allExploreModes()) {
        if (rawValue(mode) == text) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace vantora
