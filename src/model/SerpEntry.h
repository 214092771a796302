#pragma once

#include <cstddef>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace vantora {

// One app among the top results of a search; a search's results are kept in result order.
struct SerpEntry {
    // App Store id of the app.
    QString appId;
    QString name;
    // Its primary genre name.
    QString genre;
    qint64 ratingCount = 0;

    // Keys are the field names, all required.
    QJsonObject toJson() const;
    static SerpEntry fromJson(const QJsonObject& object);

    // A list of results as a JSON array in the same order, and back; reading fails as a whole
    // when one element does not read.
    static QJsonArray listToJson(const QList<SerpEntry>& entries);
    static QList<SerpEntry> listFromJson(const QJsonArray& array);

    bool operator==(const SerpEntry& other) const = default;
};

size_t qHash(const SerpEntry& entry, size_t seed = 0);

} // namespace vantora
