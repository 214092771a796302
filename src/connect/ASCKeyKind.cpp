/*
 * Maps a key kind to its text and back; both functions must use the same two words, or a kind
 * would not read back.
 */
#include "connect/ASCKeyKind.h"

namespace vantora {

QString ascKeyKindRawValue(ASCKeyKind kind) {
    return kind == ASCKeyKind::team ? QStringLiteral("team") : QStringLiteral("individual");
}

std::optional<ASCKeyKind> ascKeyKindFromRawValue(const QString& raw) {
    if (raw == QLatin1String("team")) {
        return ASCKeyKind::team;
    }
    if (raw == QLatin1String("individual")) {
        return ASCKeyKind::individual;
    }
    // Matching is exact, so "Team" gives nothing.
    return std::nullopt;
}

} // namespace vantora
