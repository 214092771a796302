#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

namespace vantora {

// The attributes of each kind of App Store Connect resource the program reads. Every field is
// optional (absent or null reads as absent) and each caller decides what a missing one means;
// a field of the wrong JSON type fails the decode. Dates stay the texts the service sent.
namespace ASCAttributes {

struct App {
    static App fromJson(const QJsonObject& object);

    std::optional<QString> name;
    std::optional<QString> bundleId;
    std::optional<QString> sku;
    std::optional<QString> primaryLocale;
};

// The part of a listing whose localizations hold the name and subtitle.
struct AppInfo {
    static AppInfo fromJson(const QJsonObject& object);

    std::optional<QString> state;
    std::optional<QString> appStoreState;
};

struct AppInfoLocalization {
    static AppInfoLocalization fromJson(const QJsonObject& object);

    std::optional<QString> locale;
    std::optional<QString> name;
    std::optional<QString> subtitle;
};

struct AppStoreVersion {
    static AppStoreVersion fromJson(const QJsonObject& object);

    std::optional<QString> platform;
    std::optional<QString> versionString;
    std::optional<QString> appVersionState;
    std::optional<QString> appStoreState;
    std::optional<QString> createdDate;
};

struct AppStoreVersionLocalization {
    static AppStoreVersionLocalization fromJson(const QJsonObject& object);

    std::optional<QString> locale;
    std::optional<QString> keywords;
    std::optional<QString> description;
    std::optional<QString> promotionalText;
};

struct AnalyticsReportRequest {
    static AnalyticsReportRequest fromJson(const QJsonObject& object);

    std::optional<QString> accessType;
    std::optional<bool> stoppedDueToInactivity;
};

struct AnalyticsReport {
    static AnalyticsReport fromJson(const QJsonObject& object);

    std::optional<QString> name;
    std::optional<QString> category;
};

struct AnalyticsReportInstance {
    static AnalyticsReportInstance fromJson(const QJsonObject& object);

    std::optional<QString> granularity;
    std::optional<QString> processingDate;
};

struct AnalyticsReportSegment {
    static AnalyticsReportSegment fromJson(const QJsonObject& object);

    std::optional<QString> checksum;
    std::optional<qint64> sizeInBytes;
    std::optional<QString> url;
};

} // namespace ASCAttributes

} // namespace vantora
