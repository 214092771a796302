#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vantora {

// What one niche exploration found: the apps around the niche and the searches people make
// there, or the searches one app ranks for. Kept as JSON inside the saved exploration.
struct ExploreResults {
    struct App {
        // The App Store id, in decimal digits.
        QString id;
        QString name;
        // The first of its genre names; empty when it has none.
        QString genre;
        qint64 ratings = 0;
        // In how many of the exploration's searches it appeared.
        qint64 hits = 0;
        // Its best (smallest) position in those searches.
        qint64 bestRank = 0;

        QJsonObject toJson() const;
        static App fromJson(const QJsonObject& object);
        bool operator==(const App&) const = default;
    };

    struct Search {
        QString text;
        double score = 0;
        // Where the search was found, as the miner's origin tags.
        QStringList origins;
        // The explored app's position, from 1, when its rank was checked.
        std::optional<qint64> rank;
        // Positions of the user's own apps in the same results, by App Store id.
        std::optional<QMap<QString, qint64>> ownRanks;

        QJsonObject toJson() const;
        static Search fromJson(const QJsonObject& object);
        bool operator==(const Search&) const = default;
    };

    // The summary of a "Keywords it ranks for" exploration.
    struct RankedFor {
        QString appId;
        QString name;
        // Searches whose rank check the store answered.
        qint64 checked = 0;
        // Searches listed but not answered: failed, or not reached before the run stopped.
        qint64 unchecked = 0;
        // The user's tracked apps at run time: App Store id to display name.
        QMap<QString, QString> ownApps;

        // The own app to compare with: `preferred`, else `fallback`, else the first by display
        // name (then id); never the explored app itself; absent when there is no other app.
        std::optional<QString> pickOwnApp(const std::optional<QString>& preferred,
                                          const std::optional<QString>& fallback) const;

        QJsonObject toJson() const;
        static RankedFor fromJson(const QJsonObject& object);
        bool operator==(const RankedFor&) const = default;
    };

    // The base prompts the exploration started from.
    QStringList seeds;
    QList<App> apps;
    QList<Search> searches;
    // How many autocomplete suggestions were read, over all prompts.
    qint64 hintCount = 0;
    QDateTime generatedAt;
    // The store name of the app the exploration started from; absent for typed words.
    std::optional<QString> about;
    // Present exactly for a "Keywords it ranks for" exploration.
    std::optional<RankedFor> rankedFor;

    // Dates are seconds since 2001-01-01 00:00:00 UTC; absent optional fields are left out.
    // fromJson throws DecodingError for a missing required key or a value of the wrong type.
    QJsonObject toJson() const;
    static ExploreResults fromJson(const QJsonObject& object);

    // The stored bytes; throws EncodingError when a number is not finite.
    QByteArray encode() const;
    // Throws DecodingError when the bytes are not the JSON of a whole record.
    static ExploreResults decode(const QByteArray& json);

    bool operator==(const ExploreResults&) const = default;
};

} // namespace vantora
