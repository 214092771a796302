#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantora {

// The full public facts of one app as the lookup service answers them.
struct ITunesAppDetail {
    qint64 trackId = 0;
    QString trackName;
    std::optional<QString> sellerName;
    std::optional<QString> sellerUrl;
    std::optional<QString> primaryGenreName;
    std::optional<qint64> primaryGenreId;
    std::optional<QString> description;
    std::optional<QString> releaseNotes;
    std::optional<QString> version;
    std::optional<QString> releaseDate;
    std::optional<QString> currentVersionReleaseDate;
    std::optional<double> averageUserRating;
    std::optional<qint64> userRatingCount;
    std::optional<double> averageUserRatingForCurrentVersion;
    std::optional<qint64> userRatingCountForCurrentVersion;
    std::optional<QString> formattedPrice;
    std::optional<QString> fileSizeBytes;
    std::optional<QStringList> languageCodesISO2A;
    std::optional<QString> minimumOsVersion;
    std::optional<QString> contentAdvisoryRating;
    std::optional<QStringList> screenshotUrls;
    std::optional<QStringList> ipadScreenshotUrls;
    std::optional<QString> artworkUrl512;
    std::optional<QString> artworkUrl100;
    std::optional<QString> trackViewUrl;

    // The byte count of fileSizeBytes when it is a plain decimal integer.
    std::optional<qint64> fileSize() const;

    static ITunesAppDetail fromJson(const QJsonObject& object);
    // The "results" list of a lookup answer; other keys are ignored.
    static QList<ITunesAppDetail> decodePayload(const QByteArray& json);

    bool operator==(const ITunesAppDetail& other) const = default;
};

// Over every field, consistent with equality.
size_t qHash(const ITunesAppDetail& detail, size_t seed = 0);

} // namespace vantora
