#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace vantora {

// The texts of the Get Info sheet's App Store Connect block.
namespace InfoSheetTexts {

// "5 minutes ago", "yesterday", "last week": how long ago a moment was, in words.
QString relativePhrase(const QDateTime& moment, const QDateTime& now);
// The live locale, when it was read and whether the account is connected, joined by " · ".
QString listingStatus(const std::optional<QString>& liveLocale,
                      const std::optional<QDateTime>& syncedAt, bool isConnected,
                      const QDateTime& now);

} // namespace InfoSheetTexts

} // namespace vantora
