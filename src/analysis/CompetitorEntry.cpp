/*
 * Reads the competitors stored in a run's metadata back into entries and hashes them. Reading is
 * lenient: an element without a text name is skipped, while other missing or mistyped fields fall
 * back to defaults, so one bad element does not lose the list.
 */
#include "analysis/CompetitorEntry.h"

#include <QHashFunctions>

#include "model/AnalysisRun.h"
#include "platform/CNumber.h"

namespace vantora {

namespace {

// The pointer leads into the object itself, so the object must outlive it.
const JSONValue* member(const JSONValue::Object& object, const QString& key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing key and a value with no integer reading both give 0, the same as a stored 0.
qint64 wholeNumber(const JSONValue::Object& object, const QString& key) {
    const JSONValue* value = member(object, key);
    return value ? value->intValue().value_or(0) : 0;
}

} // namespace

std::optional<CompetitorEntry> CompetitorEntry::fromJson(const JSONValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const JSONValue::Object& object = value.asObject();
    const JSONValue* name = member(object, QStringLiteral("name"));
    if (!name || !name->isString()) {
        return std::nullopt;
    }
    CompetitorEntry entry;
    entry.name = name->asString();
    const JSONValue* id = member(object, QStringLiteral("app_id"));
    // An id stored as a number does not count as text, so the name takes its place then too.
    entry.id = id && id->isString() ? id->asString() : entry.name;
    // Accepts a number or a number written as text; other types leave the value absent, which is
    // not the same as 0.
    if (const JSONValue* kind = member(object, QStringLiteral("same_kind"))) {
        if (kind->isNumber()) {
            entry.sameKind = kind->asNumber();
        } else if (kind->isString()) {
            entry.sameKind = CNumber::parse(kind->asString());
        }
    }
    entry.hits = wholeNumber(object, QStringLiteral("hits"));
    entry.ratings = wholeNumber(object, QStringLiteral("ratings"));
    return entry;
}

QList<CompetitorEntry> CompetitorEntry::entries(const AnalysisRun& run) {
    QList<CompetitorEntry> result;
    // Kept in a local because the list pointer below leads into it.
    const JSONValue meta = run.meta();
    if (!meta.isObject()) {
        return result;
    }
    const JSONValue* list = member(meta.asObject(), QStringLiteral("competitors"));
    if (!list || !list->isArray()) {
        return result;
    }
    for (const JSONValue& element : list->asArray()) {
        if (auto entry = CompetitorEntry::fromJson(element)) {
            result.append(*entry);
        }
    }
    return result;
}

size_t qHash(const CompetitorEntry& entry, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, entry.id);
    seed = combine(seed, entry.name);
    // Hashing the presence flag sets an absent value apart from a stored 0. The hash covers the
    // same fields as equality, and a field added to one belongs in the other.
    seed = combine(seed, entry.sameKind.has_value());
    if (entry.sameKind) {
        seed = combine(seed, *entry.sameKind);
    }
    seed = combine(seed, entry.hits);
    return combine(seed, entry.ratings);
}

} // namespace vantora
