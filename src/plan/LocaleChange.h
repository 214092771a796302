#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

namespace vantora {

// The title, subtitle and keyword field proposed for one App Store Connect locale, with the
// locale they were made for.
struct LocaleChange {
    // The locale that would receive the fields (for example "pt-BR").
    QString locale;
    // Absent fields keep their live values.
    std::optional<QString> name;
    std::optional<QString> subtitle;
    std::optional<QString> keywords;
    // The locale the fields were made for.
    QString planLocale;

    QJsonObject toJson() const;
    // "locale" and "planLocale" are required; throws DecodingError.
    static LocaleChange fromJson(const QJsonObject& object);

    bool operator==(const LocaleChange& other) const = default;
};

size_t qHash(const LocaleChange& change, size_t seed = 0);

// The changes that would write fields made for one locale into another, in their order; letter
// case alone is no difference. A write that holds any of them is refused.
QList<LocaleChange> mismatchedLocaleChanges(const QList<LocaleChange>& changes);

} // namespace vantora
