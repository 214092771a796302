#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace vantora {

// One locale of an App Store Connect listing, as the API returns it.
struct ASCLocaleListing {
    // The first entry of exactly that locale code (letter case counts), or absent; no other
    // locale of the same language stands in.
    static std::optional<ASCLocaleListing> find(const QList<ASCLocaleListing>& locales,
                                                const QString& locale);

    // Texts compare in canonical form, so the same text in another Unicode spelling is equal.
    bool operator==(const ASCLocaleListing& other) const;

    // App Store Connect locale code, for example en-US.
    QString locale;
    QString name;
    QString subtitle;
    // The keyword field.
    QString keywords;
    QString description;
    QString promotionalText;
};

} // namespace vantora
