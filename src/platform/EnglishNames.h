#pragma once

#include <optional>

#include <QString>

namespace vantora {

// English ("en_US") names of regions, languages and locales from ICU's locale data, which is
// where the desktop platforms take them from. Absent when ICU knows no name, so each caller
// picks its own fallback.
namespace EnglishNames {

// The name of a two-letter region code in upper case ("BR" -> "Brazil").
std::optional<QString> regionName(const QString& upperCode);

// The name of a locale id with "_" between its parts ("pt_BR" -> "Portuguese (Brazil)").
std::optional<QString> localeName(const QString& localeId);

// The name of the language of a locale id ("tr" -> "Turkish").
std::optional<QString> languageName(const QString& localeId);

} // namespace EnglishNames

} // namespace vantora
