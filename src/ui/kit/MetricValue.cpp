/*
 * Maps the old and new values of a change to palette colours; an old value of exactly "–"
 * overrides the tile choice.
 */
#include "ui/kit/MetricValue.h"

#include "ui/kit/Palette.h"

namespace vantora {

DynamicColor changeFromColour(const QString& from, bool tile) {
    if (from == QStringLiteral("–")) {
        return Palette::textTertiary();
    }
    return tile ? Palette::textSecondary() : Palette::textPrimary();
}

DynamicColor changeToColour(bool tile) {
    return tile ? Palette::textPrimary() : Palette::accent();
}

} // namespace vantora
