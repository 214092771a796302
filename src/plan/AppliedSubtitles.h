#pragma once

#include <optional>

#include <QMap>
#include <QString>

namespace vantora {

class UserDefaults;

// The subtitle applied to the Plan of each app and storefront is kept in the user defaults as
// one JSON object of texts; it is read, changed and stored on the user-interface thread.

// The user-defaults key that holds the JSON text.
inline constexpr char16_t appliedSubtitlesDefaultsKey[] = u"plan.appliedSubtitles";

// The entry key of an app and storefront: the App Store id, "|" and the lower-case storefront.
QString appliedSubtitleKey(const QString& appId, const QString& storefront);

// The stored entries. A stored value that is not a JSON object reads as no entries; a member
// that is not a text is passed over, so one bad entry never costs the others.
QMap<QString, QString> appliedSubtitles(const UserDefaults& defaults);

// Compact JSON text of the entries, ready to be stored under the key.
QString encodeAppliedSubtitles(const QMap<QString, QString>& subtitles);

// Sets the app's subtitle for the storefront, or removes it when absent, and stores the result.
// Members the reader passes over are stored back unchanged.
void setAppliedSubtitle(UserDefaults& defaults, const QString& appId, const QString& storefront,
                        const std::optional<QString>& subtitle);

} // namespace vantora
