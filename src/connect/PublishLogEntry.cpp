/*
 * Turns publish records into JSON and back, tells whether a write was partial, and hashes the
 * records. The three types nest, and so do the calls: an entry converts its locale results, and
 * each of those converts its field changes, in both directions. A key written by a toJson must be
 * read under the same name by the fromJson of that type. The hashes follow the same nesting and
 * take in the members that equality compares, so equal records hash alike.
 */
#include "connect/PublishLogEntry.h"

#include <QJsonArray>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/RecordText.h"

namespace vantora {

// Both texts are written even when empty, because fromJson requires the two keys; a field that was
// blank before is stored with "before" as an empty string.
QJsonObject PublishLogEntry::FieldChange::toJson() const {
    return QJsonObject{
        {QStringLiteral("field"), rawValue(field)},
        {QStringLiteral("before"), before},
        {QStringLiteral("after"), after},
    };
}

// Members are filled by position, so these lines must keep the order of the struct. Braced
// initializers run from top to bottom, so a bad "field" is reported before a missing "before" or
// "after".
PublishLogEntry::FieldChange PublishLogEntry::FieldChange::fromJson(const QJsonObject& object) {
    return FieldChange{
        decodeMetadataField(requireString(object, QStringLiteral("field"))),
        requireString(object, QStringLiteral("before")),
        requireString(object, QStringLiteral("after")),
    };
}

QJsonObject PublishLogEntry::LocaleResult::toJson() const {
    QJsonArray fieldArray;
    for (const FieldChange& change : fields) {
        fieldArray.append(change.toJson());
    }
    QJsonObject object{
        {QStringLiteral("locale"), locale},
        {QStringLiteral("fields"), fieldArray},
        {QStringLiteral("ok"), ok},
    };
    // The key is left out when there is no error, rather than written as null or as an empty text;
    // an error that is set but empty is still written.
    if (error) {
        object.insert(QStringLiteral("error"), *error);
    }
    return object;
}

PublishLogEntry::LocaleResult PublishLogEntry::LocaleResult::fromJson(const QJsonObject& object) {
    LocaleResult result;
    result.locale = requireString(object, QStringLiteral("locale"));
    // List order is kept, and it matters: two results with the same changes in another order
    // compare unequal. One element that fails to decode ends the whole read, so no shortened
    // result is returned.
    for (const QJsonValue& element : requireArray(object, QStringLiteral("fields"))) {
        result.fields.append(
            FieldChange::fromJson(decodeObject(element, QStringLiteral("a field change"))));
    }
    result.ok = requireBool(object, QStringLiteral("ok"));
    result.error = optionalString(object, QStringLiteral("error"));
    return result;
}

// Both flags are gathered over all locales first, since a success and a failure may come in either
// order. With no locales the answer is false, even when the entry has an error.
bool PublishLogEntry::isPartial() const {
    bool anyWritten = false;
    bool anyFailed = false;
    for (const LocaleResult& result : locales) {
        anyWritten = anyWritten || result.ok;
        anyFailed = anyFailed || !result.ok;
    }
    // Two locales with ok true and false give true; one written locale plus an entry-level error
    // gives true as well. All written without an error, or none written at all, gives false.
    return anyWritten && (error.has_value() || anyFailed);
}

QJsonObject PublishLogEntry::toJson() const {
    QJsonArray localeArray;
    for (const LocaleResult& result : locales) {
        localeArray.append(result.toJson());
    }
    // These keys are written for every entry, including an empty "version" and an empty "locales"
    // array, because fromJson requires them. The date keeps whole seconds only, so an entry dated
    // with a fraction of a second does not compare equal after a round trip.
    QJsonObject object{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("date"), isoSecondText(date)},
        {QStringLiteral("appId"), appId},
        {QStringLiteral("appName"), appName},
        {QStringLiteral("version"), version},
        {QStringLiteral("source"), rawValue(source)},
        {QStringLiteral("confirmedIn"), rawValue(confirmedIn)},
        {QStringLiteral("locales"), localeArray},
    };
    if (draftId) {
        object.insert(QStringLiteral("draftId"), uuidText(*draftId));
    }
    if (error) {
        object.insert(QStringLiteral("error"), *error);
    }
    return object;
}

// Starts from a default entry and overwrites it key by key. A throw on the way discards the local
// entry, so a caller gets a whole record or none.
PublishLogEntry PublishLogEntry::fromJson(const QJsonObject& object) {
    PublishLogEntry entry;
    entry.id = decodeUuidText(requireString(object, QStringLiteral("id")), QStringLiteral("id"));
    entry.date =
        decodeIsoDateText(requireString(object, QStringLiteral("date")), QStringLiteral("date"));
    entry.appId = requireString(object, QStringLiteral("appId"));
    entry.appName = requireString(object, QStringLiteral("appName"));
    entry.version = requireString(object, QStringLiteral("version"));
    entry.source = decodePublishSource(requireString(object, QStringLiteral("source")));
    entry.confirmedIn = decodePublishSource(requireString(object, QStringLiteral("confirmedIn")));
    // An absent key leaves draftId unset, but a key that is there must decode as an id.
    if (const auto draft = optionalString(object, QStringLiteral("draftId"))) {
        entry.draftId = decodeUuidText(*draft, QStringLiteral("draftId"));
    }
    for (const QJsonValue& element : requireArray(object, QStringLiteral("locales"))) {
        entry.locales.append(
            LocaleResult::fromJson(decodeObject(element, QStringLiteral("a locale result"))));
    }
    entry.error = optionalString(object, QStringLiteral("error"));
    return entry;
}

size_t qHash(const PublishLogEntry::FieldChange& change, size_t seed) {
    return qHashMulti(seed, change.field, change.before, change.after);
}

size_t qHash(const PublishLogEntry::LocaleResult& result, size_t seed) {
    seed = qHashMulti(seed, result.locale, result.fields, result.ok);
    return ValueHashing::combine(seed, result.error);
}

// A member added to the entry becomes part of the defaulted equality by itself, but has to be
// added here by hand to count in the hash.
size_t qHash(const PublishLogEntry& entry, size_t seed) {
    seed = qHashMulti(seed, entry.id, entry.date, entry.appId, entry.appName, entry.version,
                      entry.source, entry.confirmedIn, entry.locales);
    // The presence flag is hashed beside the id, so an entry without a draft and one holding a
    // null id feed different values into the hash.
    seed = qHashMulti(seed, entry.draftId.has_value(), entry.draftId.value_or(QUuid()));
    return ValueHashing::combine(seed, entry.error);
}

} // namespace vantora
