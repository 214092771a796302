#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantora {

// One app as the lookup and search services answer it. Only trackId and trackName are
// required; a missing or null key leaves its field empty.
struct ITunesApp {
    qint64 trackId = 0;
    QString trackName;
    std::optional<QString> sellerName;
    std::optional<QString> artistName;
    std::optional<QStringList> genres;
    std::optional<QString> primaryGenreName;
    std::optional<QString> description;
    std::optional<qint64> userRatingCount;
    std::optional<double> averageUserRating;
    std::optional<QString> artworkUrl100;
    std::optional<QString> artworkUrl512;
    std::optional<QString> formattedPrice;
    std::optional<QString> version;
    std::optional<QString> currentVersionReleaseDate;
    std::optional<QString> releaseDate;
    std::optional<QString> trackViewUrl;

    // Throws DecodingError when a required key is missing or a present one has the wrong type.
    static ITunesApp fromJson(const QJsonObject& object);
    // The JSON text of one app, as the cache holds it.
    static ITunesApp decode(const QByteArray& json);

    bool operator==(const ITunesApp& other) const = default;
};

// The answer of the lookup and search services. One bad result fails the whole answer.
struct ITunesResponse {
    std::optional<qint64> resultCount;
    QList<ITunesApp> results;

    static ITunesResponse decode(const QByteArray& json);
};

// The form in which an app is kept in the disk cache: every field but releaseDate, which is
// why an app read back from the cache never has one.
struct EncodableApp {
    explicit EncodableApp(const ITunesApp& app);

    // trackId and trackName always; every other key only when it has a value.
    QJsonObject toJson() const;
    QByteArray encode() const;

    ITunesApp app;
};

// A decimal integer: an optional sign, then ASCII digits only, within the 64-bit range.
std::optional<qint64> parseDecimalInteger(const QString& text);

} // namespace vantora
