/*
 * Puts a status into words: each kind has a tooltip, a failed refresh shows its stored message,
 * and only that kind gets a spoken label.
 */
#include "app/AppStatus.h"

namespace vantora {

QString AppStatus::tooltip() const {
    switch (kind) {
    case Kind::Analyzing:
        return QStringLiteral("Finding keywords…");
    case Kind::Refreshing:
        return QStringLiteral("Reading the listing from App Store Connect…");
    case Kind::RefreshFailed:
        return message;
    }
    return {};
}

QString AppStatus::accessibleName() const {
    return kind == Kind::RefreshFailed ? QStringLiteral("Refresh failed: ") + message : QString();
}

} // namespace vantora
