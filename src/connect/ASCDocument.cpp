/*
 * Decodes JSON:API answers into typed records, and error bodies into a list of errors.
 * ASCDocument::fromJson separates the primary data from the links and passes the data to one of
 * two dataOf overloads; both lead to ASCResource::fromJson, which calls the attribute record's own
 * fromJson. A DecodingError travels up through these levels, gaining a place name where within
 * wraps the call, and no partial document is returned.
 */
#include "connect/ASCDocument.h"

#include <QJsonArray>
#include <QJsonObject>

#include "connect/ASCAttributes.h"
#include "connect/ASCErrorDocument.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

// Names where a nested failure happened, so the description points at the faulty member.
template<typename Function>
auto within(const QString& where, Function&& read) {
    try {
        return read();
    } catch (const DecodingError& error) {
        // Prefixes are added from the inside out: a fault in the attributes of the third list
        // element reads "data[2]: attributes: " and then the original message. Other exception
        // types pass through unchanged.
        throw DecodingError(where + QStringLiteral(": ") + error.message());
    }
}

template<typename Attributes>
QList<ASCResource<Attributes>> resourceList(const QJsonArray& array) {
    QList<ASCResource<Attributes>> resources;
    resources.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The first faulty element throws, so the elements already decoded are lost with the list.
        resources.append(within(QStringLiteral("data[%1]").arg(i),
                                [&] { return ASCResource<Attributes>::fromJson(array.at(i)); }));
    }
    return resources;
}

// A document without links is valid, while links that are present but malformed fail the whole
// document.
std::optional<ASCLinks> linksOf(const QJsonObject& object) {
    if (!hasValue(object, QStringLiteral("links"))) {
        return std::nullopt;
    }
    return within(QStringLiteral("links"),
                  [&] { return ASCLinks::fromJson(object.value(QStringLiteral("links"))); });
}

// The primary data: chosen by the document's data type.
template<typename Attributes>
QList<ASCResource<Attributes>> dataOf(const QJsonValue& data, QList<ASCResource<Attributes>>*) {
    return resourceList<Attributes>(decodeArray(data, QStringLiteral("\"data\"")));
}

// The unnamed pointer serves only to select the overload and is never dereferenced. When Data is a
// QList of resources, the overload above matches; when it is a single resource, this one does.
template<typename Attributes>
ASCResource<Attributes> dataOf(const QJsonValue& data, ASCResource<Attributes>*) {
    return within(QStringLiteral("data"), [&] { return ASCResource<Attributes>::fromJson(data); });
}

} // namespace

// The id and type are required, while attributes may be absent and then stay nullopt, so callers
// must test them before use. The type is stored as received and not compared with the Attributes
// record.
template<typename Attributes>
ASCResource<Attributes> ASCResource<Attributes>::fromJson(const QJsonValue& value) {
    const QJsonObject object = decodeObject(value, QStringLiteral("the resource"));
    ASCResource resource{requireString(object, QStringLiteral("id")),
                         requireString(object, QStringLiteral("type")), std::nullopt};
    if (const auto attributes = optionalObject(object, QStringLiteral("attributes"))) {
        resource.attributes =
            within(QStringLiteral("attributes"), [&] { return Attributes::fromJson(*attributes); });
    }
    return resource;
}

ASCLinks ASCLinks::fromJson(const QJsonValue& value) {
    const QJsonObject object = decodeObject(value, QStringLiteral("\"links\""));
    // An object without "next" is accepted, and the paged read takes it as the end of the
    // collection.
    return {optionalString(object, QStringLiteral("next"))};
}

template<typename Data>
ASCDocument<Data> ASCDocument<Data>::fromJson(const QJsonValue& value) {
    const QJsonObject object = decodeObject(value, QStringLiteral("the document"));
    const QJsonValue data = requireValue(object, QStringLiteral("data"));
    // The typed null pointer carries Data into overload resolution.
    return {dataOf(data, static_cast<Data*>(nullptr)), linksOf(object)};
}

ASCErrorDocument ASCErrorDocument::fromJson(const QJsonValue& value) {
    const QJsonObject object = decodeObject(value, QStringLiteral("the error document"));
    const QJsonArray array = requireArray(object, QStringLiteral("errors"));
    ASCErrorDocument document;
    // An empty "errors" array is accepted and gives an empty list, so a reader must check before
    // taking the first item. Each of an item's four members may be absent.
    for (qsizetype i = 0; i < array.size(); ++i) {
        document.errors.append(within(QStringLiteral("errors[%1]").arg(i), [&] {
            const QJsonObject item = decodeObject(array.at(i), QStringLiteral("the error"));
            return Item{optionalString(item, QStringLiteral("status")),
                        optionalString(item, QStringLiteral("code")),
                        optionalString(item, QStringLiteral("title")),
                        optionalString(item, QStringLiteral("detail"))};
        }));
    }
    return document;
}

// The attribute records the program reads, each as a list page and as a single answer.
#define VANTORA_ASC_RECORD(Record)                                                                 \
    template struct ASCResource<ASCAttributes::Record>;                                            \
    template struct ASCDocument<ASCResource<ASCAttributes::Record>>;                               \
    template struct ASCDocument<QList<ASCResource<ASCAttributes::Record>>>;
// The member definitions above are visible only in this source. A record listed for the paged
// reads needs its entry here too, because decode calls the list document's fromJson.
VANTORA_ASC_RECORD(App)
VANTORA_ASC_RECORD(AppInfo)
VANTORA_ASC_RECORD(AppInfoLocalization)
VANTORA_ASC_RECORD(AppStoreVersion)
VANTORA_ASC_RECORD(AppStoreVersionLocalization)
VANTORA_ASC_RECORD(AnalyticsReportRequest)
VANTORA_ASC_RECORD(AnalyticsReport)
VANTORA_ASC_RECORD(AnalyticsReportInstance)
VANTORA_ASC_RECORD(AnalyticsReportSegment)
#undef VANTORA_ASC_RECORD

} // namespace vantora
