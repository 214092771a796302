/*
 * Converts a locale's proposed fields to and from JSON, hashes them, and picks out changes whose
 * target locale differs from the one they were made for.
 */
#include "plan/LocaleChange.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject LocaleChange::toJson() const {
    QJsonObject object{
        {QStringLiteral("locale"), locale},
        {QStringLiteral("planLocale"), planLocale},
    };
    // An absent field is left out rather than written as an empty string, because an empty string
    // is a value that would replace the live one.
    if (name) {
        object.insert(QStringLiteral("name"), *name);
    }
    if (subtitle) {
        object.insert(QStringLiteral("subtitle"), *subtitle);
    }
    if (keywords) {
        object.insert(QStringLiteral("keywords"), *keywords);
    }
    return object;
}

LocaleChange LocaleChange::fromJson(const QJsonObject& object) {
    // The values are given by position and must follow the order of the struct's members, where
    // planLocale comes last.
    return LocaleChange{
        requireString(object, QStringLiteral("locale")),
        optionalString(object, QStringLiteral("name")),
        optionalString(object, QStringLiteral("subtitle")),
        optionalString(object, QStringLiteral("keywords")),
        requireString(object, QStringLiteral("planLocale")),
    };
}

size_t qHash(const LocaleChange& change, size_t seed) {
    seed = qHashMulti(seed, change.locale, change.planLocale);
    seed = ValueHashing::combine(seed, change.name);
    seed = ValueHashing::combine(seed, change.subtitle);
    return ValueHashing::combine(seed, change.keywords);
}

QList<LocaleChange> mismatchedLocaleChanges(const QList<LocaleChange>& changes) {
    QList<LocaleChange> mismatched;
    for (const LocaleChange& change : changes) {
        // "pt-br" against "pt-BR" passes, while "pt-PT" against "pt-BR" is returned.
        if (change.locale.compare(change.planLocale, Qt::CaseInsensitive) != 0) {
            mismatched.append(change);
        }
    }
    return mismatched;
}

} // namespace vantora
