#pragma once

#include <optional>

#include <QString>
#include <QVariant>

namespace vantora {

// The application's fixed information values (service addresses and keys, the update feed, the
// version and build number the build was made with). Each built-in key
// may be overridden by an environment variable of the same name, so a test or a developer can
// point the program elsewhere; keys that are not built in are never read from the environment.
class InfoDictionary {
public:
    // The value under the key: the environment's text when the variable is set, else the
    // built-in value; absent for a key that is not built in.
    static std::optional<QVariant> value(const QString& key);
    // The value when it is a text of at least one character.
    static std::optional<QString> string(const QString& key);
    // The built-in value, whatever the environment says.
    static std::optional<QVariant> builtInValue(const QString& key);
    // A short digest of the settings a start reads here (the services' addresses and keys, the
    // update feed), as the environment or the build gives them; the version is the build's and
    // no setting. Two starts agree on it exactly when they would use the same settings.
    static QString settingsDigest();
};

} // namespace vantora
