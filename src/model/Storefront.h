#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace vantora {

// One App Store storefront (country). Its fields never change once made; copies are cheap.
class Storefront {
public:
    Storefront(QString code, QString name, std::optional<QString> storeFrontId,
               QStringList locales);

    // Two-letter code, lower case; also the storefront's identity.
    const QString& id() const { return m_code; }
    const QString& code() const { return m_code; }
    // English country name shown to the user.
    const QString& name() const { return m_name; }
    // The App Store's numeric storefront id in decimal digits; absent where it has none.
    const std::optional<QString>& storeFrontId() const { return m_storeFrontId; }
    // App Store Connect locale codes used in the storefront, the preferred one first.
    const QStringList& locales() const { return m_locales; }

    // The name as it reads inside running text, with "the " where English wants it.
    QString storefrontNameInSentence() const;

    bool operator==(const Storefront& other) const = default;

private:
    QString m_code;
    QString m_name;
    std::optional<QString> m_storeFrontId;
    QStringList m_locales;
};

size_t qHash(const Storefront& storefront, size_t seed = 0) noexcept;

// Every storefront the program knows, ordered by name; built on first use and never changed.
const QList<Storefront>& storefrontTable();

// The known storefront for a code in any case, or a made-up one (English region name, no id,
// no locales) for a code the table lacks. Never fails.
Storefront storefrontForCode(const QString& code);

// The flag symbol of a two-character country code, as a pair of regional indicator symbols;
// the empty text for a code of any other length.
QString flagEmoji(const QString& countryCode);

} // namespace vantora
