#include "platform/EnglishNames.h"

#include <array>

#include <unicode/uloc.h>

namespace vantora::EnglishNames {

namespace {

using DisplayFunction = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

bool isAsciiUpperLetter(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Only letters, digits and "_" reach ICU, so that no outside text can steer how it parses the
// locale id (keywords after "@", variants after "-").
bool isPlainLocaleId(const QString& id) {
    if (id.isEmpty() || id.size() > 40) {
        return false;
    }
    for (const QChar c : id) {
        const bool plain =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || isAsciiUpperLetter(c) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::optional<QString> display(DisplayFunction function, const QByteArray& localeId) {
    std::array<UChar, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        function(localeId.constData(), "en_US", buffer.data(), int32_t(buffer.size()), &status);
    // ICU echoes the code back with a "default" warning when it knows no name for it.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 ||
        length > int32_t(buffer.size())) {
        return std::nullopt;
    }
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

} // namespace

std::optional<QString> regionName(const QString& upperCode) {
    if (upperCode.size() != 2 || !isAsciiUpperLetter(upperCode[0]) ||
        !isAsciiUpperLetter(upperCode[1])) {
        return std::nullopt;
    }
    return display(uloc_getDisplayCountry, "und_" + upperCode.toLatin1());
}

std::optional<QString> localeName(const QString& localeId) {
    if (!isPlainLocaleId(localeId)) {
        return std::nullopt;
    }
    return display(uloc_getDisplayName, localeId.toLatin1());
}

std::optional<QString> languageName(const QString& localeId) {
    if (!isPlainLocaleId(localeId)) {
        return std::nullopt;
    }
    return display(uloc_getDisplayLanguage, localeId.toLatin1());
}

} // namespace vantora::EnglishNames
