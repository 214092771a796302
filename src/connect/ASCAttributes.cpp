/*
 * Turns the JSON attributes of one resource into a plain struct, each kind naming its own keys.
 * The decoders share no state and can run in any order. None of them fills in a default, so an
 * empty object gives a struct whose fields are all absent.
 */
#include "connect/ASCAttributes.h"

#include "platform/JsonDecode.h"

namespace vantora::ASCAttributes {

namespace {

// Keys are taken as Latin-1, one byte per character, so a key outside that set would not match.
std::optional<QString> text(const QJsonObject& object, const char* key) {
    return optionalString(object, QString::fromLatin1(key));
}

} // namespace

App App::fromJson(const QJsonObject& object) {
    // Values fill the fields by position, so this order must match the declaration in the header;
    // two swapped texts would still compile.
    return {text(object, "name"), text(object, "bundleId"), text(object, "sku"),
            text(object, "primaryLocale")};
}

AppInfo AppInfo::fromJson(const QJsonObject& object) {
    return {text(object, "state"), text(object, "appStoreState")};
}

AppInfoLocalization AppInfoLocalization::fromJson(const QJsonObject& object) {
    return {text(object, "locale"), text(object, "name"), text(object, "subtitle")};
}

AppStoreVersion AppStoreVersion::fromJson(const QJsonObject& object) {
    // Both state keys are kept side by side, leaving the choice between them to the caller.
    return {text(object, "platform"), text(object, "versionString"),
            text(object, "appVersionState"), text(object, "appStoreState"),
            text(object, "createdDate")};
}

AppStoreVersionLocalization AppStoreVersionLocalization::fromJson(const QJsonObject& object) {
    return {text(object, "locale"), text(object, "keywords"), text(object, "description"),
            text(object, "promotionalText")};
}

AnalyticsReportRequest AnalyticsReportRequest::fromJson(const QJsonObject& object) {
    return {text(object, "accessType"),
            optionalBool(object, QStringLiteral("stoppedDueToInactivity"))};
}

AnalyticsReport AnalyticsReport::fromJson(const QJsonObject& object) {
    return {text(object, "name"), text(object, "category")};
}

AnalyticsReportInstance AnalyticsReportInstance::fromJson(const QJsonObject& object) {
    return {text(object, "granularity"), text(object, "processingDate")};
}

AnalyticsReportSegment AnalyticsReportSegment::fromJson(const QJsonObject& object) {
    // The size must arrive as a JSON number: 1024 is read, while the text "1024" fails the decode.
    return {text(object, "checksum"), optionalInt(object, QStringLiteral("sizeInBytes")),
            text(object, "url")};
}

} // namespace vantora::ASCAttributes
