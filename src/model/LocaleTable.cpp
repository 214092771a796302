/*
 * Maps locale codes to storefronts and back again. A fixed list of pairs becomes a hash on first
 * use, and the two locale-to-storefront functions both look there first. They part on a miss: one
 * guesses from the language and always answers, while the other accepts only a storefront that
 * lists the locale first and may answer nothing. The storefront-to-locale direction does not use
 * the hash but walks the storefront's own locale list.
 */
#include "model/LocaleTable.h"

#include <QHash>

#include "model/Storefront.h"

namespace vantora {

namespace {

struct LocaleRow {
    const char16_t* locale;
    const char16_t* storefront;
};

// Each locale appears once, but a storefront may repeat: en-CA and fr-CA both give ca. The hash
// therefore cannot be inverted to find a storefront's locale.
constexpr LocaleRow localeRows[] = {
    {u"en-US", u"us"}, {u"en-GB", u"gb"},   {u"en-CA", u"ca"},   {u"fr-CA", u"ca"},
    {u"en-AU", u"au"}, {u"hi", u"in"},      {u"pt-BR", u"br"},   {u"pt-PT", u"pt"},
    {u"es-ES", u"es"}, {u"es-MX", u"mx"},   {u"de-DE", u"de"},   {u"fr-FR", u"fr"},
    {u"it", u"it"},    {u"nl-NL", u"nl"},   {u"sv", u"se"},      {u"ja", u"jp"},
    {u"ko", u"kr"},    {u"zh-Hans", u"cn"}, {u"zh-Hant", u"tw"}, {u"ar-SA", u"sa"},
    {u"ru", u"ru"},    {u"tr", u"tr"},      {u"pl", u"pl"},      {u"da", u"dk"},
    {u"fi", u"fi"},    {u"no", u"no"},      {u"el", u"gr"},      {u"he", u"il"},
    {u"th", u"th"},    {u"vi", u"vn"},      {u"id", u"id"},      {u"ms", u"my"},
    {u"cs", u"cz"},    {u"sk", u"sk"},      {u"hu", u"hu"},      {u"ro", u"ro"},
    {u"hr", u"hr"},    {u"uk", u"ua"},      {u"ca", u"es"},      {u"sl-SI", u"si"},
    {u"bn-BD", u"bd"}, {u"ur-PK", u"pk"},   {u"gu-IN", u"in"},   {u"kn-IN", u"in"},
    {u"ml-IN", u"in"}, {u"mr-IN", u"in"},   {u"or-IN", u"in"},   {u"pa-IN", u"in"},
    {u"ta-IN", u"in"}, {u"te-IN", u"in"},
};

// Locale codes match exactly, case included, as App Store Connect spells them.
const QHash<QString, QString>& localeTable() {
    // Built once, on the first call; C++ makes the initialisation of a local static thread-safe.
    // Later calls return the same table, so iterators from separate calls can be compared.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> built;
        built.reserve(std::size(localeRows));
        for (const LocaleRow& row : localeRows) {
            built.insert(QString::fromUtf16(row.locale), QString::fromUtf16(row.storefront));
        }
        return built;
    }();
    return table;
}

bool prefersLocale(const Storefront& storefront, const QString& locale) {
    // The emptiness test must come first, since first() may not be called on an empty list.
    return !storefront.locales().isEmpty() && storefront.locales().first() == locale;
}

} // namespace

QString storefrontCodeForLocale(const QString& locale) {
    const auto found = localeTable().constFind(locale);
    if (found != localeTable().constEnd()) {
        return found.value();
    }
    // Only codes without an exact row get here. For example, "pt-AO" splits into "pt" and "AO" and
    // gives br, "es-AR" gives mx, and "en-NZ" matches no language below and gives us.
    const QStringList pieces = locale.split(u'-', Qt::SkipEmptyParts);
    // An empty code, or one made only of hyphens, leaves no pieces; it then stands for itself,
    // matches no language and ends at us.
    const QString language = pieces.isEmpty() ? locale : pieces.first();
    if (language == u"pt") {
        return QStringLiteral("br");
    }
    if (language == u"es") {
        return QStringLiteral("mx");
    }
    if (language == u"fr") {
        return QStringLiteral("fr");
    }
    if (language == u"de") {
        return QStringLiteral("de");
    }
    return QStringLiteral("us");
}

std::optional<QString> storefrontCodeForPublishLocale(const QString& locale) {
    const auto found = localeTable().constFind(locale);
    if (found != localeTable().constEnd()) {
        const Storefront storefront = storefrontForCode(found.value());
        // The table's storefront gets the first chance, so it wins when several storefronts prefer
        // the same locale. A row alone is not enough: fr-CA gives ca here only if that storefront
        // lists fr-CA first.
        if (prefersLocale(storefront, locale)) {
            return storefront.code();
        }
    }
    // Otherwise the first storefront in table order that prefers the locale is taken.
    for (const Storefront& storefront : storefrontTable()) {
        if (prefersLocale(storefront, locale)) {
            return storefront.code();
        }
    }
    return std::nullopt;
}

std::optional<StorefrontLocale> localeForStorefront(const QString& storefrontCode,
                                                    const QStringList& appLocales,
                                                    const QString& primaryLocale) {
    const QStringList storefrontLocales = storefrontForCode(storefrontCode).locales();
    // The storefront's order decides, not the app's. If it lists A then B and the app has only B,
    // the match is at index 1, so B is returned as a fallback; a match at index 0 is not one.
    for (qsizetype i = 0; i < storefrontLocales.size(); ++i) {
        if (appLocales.contains(storefrontLocales[i])) {
            return StorefrontLocale{storefrontLocales[i], i != 0};
        }
    }
    // The primary locale counts only if the app really has it. It is a fallback in every case,
    // because the loop would already have returned a preferred locale that the app has.
    if (appLocales.contains(primaryLocale)) {
        return StorefrontLocale{primaryLocale, true};
    }
    if (!appLocales.isEmpty()) {
        return StorefrontLocale{appLocales.first(), true};
    }
    return std::nullopt;
}

} // namespace vantora
