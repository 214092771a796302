#pragma once

#include <optional>

#include <QString>

namespace vantora {

// The two kinds of App Store Connect API key: a team key names its issuer in every token, an
// individual key signs as the user.
enum class ASCKeyKind { team, individual };

QString ascKeyKindRawValue(ASCKeyKind kind);
std::optional<ASCKeyKind> ascKeyKindFromRawValue(const QString& raw);

} // namespace vantora
