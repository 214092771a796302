/*
 * Describes App Store countries: finds one by its code, words its name for running text and draws
 * its flag. A lookup goes through the shared table first and makes up an entry only when the code
 * is not there.
 */
#include "model/Storefront.h"

#include <QHashFunctions>
#include "platform/EnglishNames.h"
#include "platform/TextForms.h"

namespace vantora {

Storefront::Storefront(QString code, QString name, std::optional<QString> storeFrontId,
                       QStringList locales)
    : m_code(std::move(code))
    , m_name(std::move(name))
    , m_storeFrontId(std::move(storeFrontId))
    , m_locales(std::move(locales)) {}

// The article is chosen by exact, case-sensitive patterns on the English name: "United States"
// becomes "the United States", while "France" stays as it is.
QString Storefront::storefrontNameInSentence() const {
    static const QStringList namesWithArticle = {
        QStringLiteral("Netherlands"), QStringLiteral("Philippines"), QStringLiteral("Bahamas"),
        QStringLiteral("Maldives"),    QStringLiteral("Gambia"),
    };
    const bool takesArticle = m_name.startsWith(u"United ") || m_name.startsWith(u"Republic of") ||
                              m_name.endsWith(u"Islands") || m_name.endsWith(u"Republic") ||
                              m_name.endsWith(u"Emirates") || namesWithArticle.contains(m_name);
    return takesArticle ? QStringLiteral("the ") + m_name : m_name;
}

// Whether an id is present is hashed on its own, so a missing id and an empty one, which compare
// unequal, also feed the hash differently.
size_t qHash(const Storefront& storefront, size_t seed) noexcept {
    const auto& id = storefront.storeFrontId();
    return qHashMulti(seed, storefront.code(), storefront.name(), id.has_value(),
                      id.value_or(QString()), storefront.locales());
}

Storefront storefrontForCode(const QString& code) {
    const QString key = code.toLower();
    for (const Storefront& storefront : storefrontTable()) {
        if (storefront.code() == key) {
            return storefront;
        }
    }
    // The region name is asked for in upper case; without one, the code itself serves as the name,
    // so "zz" would show as "ZZ".
    const QString upperKey = key.toUpper();
    return Storefront(key, EnglishNames::regionName(upperKey).value_or(upperKey), std::nullopt, {});
}

QString flagEmoji(const QString& countryCode) {
    if (TextForms::graphemeCount(countryCode) != 2) {
        return {};
    }
    // Regional indicator symbols sit at a fixed offset from the ASCII capitals.
    constexpr char32_t regionalIndicatorOffset = 0x1F1A5;
    QList<char32_t> scalars;
    for (const char32_t scalar : countryCode.toUpper().toUcs4()) {
        // For "us", U (0x55) becomes 0x1F1FA and S (0x53) becomes 0x1F1F8. The result is a flag
        // only for letters A to Z; the test above checks the length alone.
        const char32_t shifted = scalar + regionalIndicatorOffset;
        const bool isSurrogate = shifted >= 0xD800 && shifted <= 0xDFFF;
        if (shifted <= 0x10FFFF && !isSurrogate) {
            scalars.append(shifted);
        }
    }
    return QString::fromUcs4(scalars.constData(), scalars.size());
}

} // namespace vantora
