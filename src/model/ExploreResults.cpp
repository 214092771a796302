/*
 * Converts exploration results to and from JSON, and chooses which of the user's own apps to
 * compare with the explored one. encode() has toJson() build the whole object from its nested
 * records and then writes it; decode() parses the bytes and lets fromJson() rebuild the records in
 * the same shape. The two directions share no table of keys, so a key renamed in one must be
 * renamed in the other, and results already saved under the old name would no longer decode if the
 * key is a required one.
 */
#include "model/ExploreResults.h"

#include <algorithm>

#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/ReferenceDate.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// The stored form escapes "/" and refuses non-finite numbers, so a bad score fails the write
// instead of turning into a null that no longer decodes.
const JsonWriter::Options kStoredForm{
    .pretty = false, .escapeSlashes = true, .nonFiniteFails = true};

template<typename T>
QJsonArray arrayOf(const QList<T>& records) {
    QJsonArray array;
    for (const T& record : records) {
        array.append(record.toJson());
    }
    return array;
}

// Elements have no key of their own, so the list's key is passed on for them. One element that
// does not decode throws out of the loop, so a list is read whole or not at all.
template<typename T>
QList<T> listOf(const QJsonObject& object, const QString& key) {
    QList<T> records;
    const QJsonArray array = requireArray(object, key);
    for (const QJsonValue& element : array) {
        records.append(T::fromJson(decodeObject(element, key)));
    }
    return records;
}

} // namespace

QJsonObject ExploreResults::App::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},       {QStringLiteral("name"), name},
        {QStringLiteral("genre"), genre}, {QStringLiteral("ratings"), ratings},
        {QStringLiteral("hits"), hits},   {QStringLiteral("bestRank"), bestRank},
    };
}

// The values are matched to the fields by position. ratings, hits and bestRank have the same type,
// so a swapped pair would still compile; keep this order equal to the declaration.
ExploreResults::App ExploreResults::App::fromJson(const QJsonObject& object) {
    return App{
        requireString(object, QStringLiteral("id")),
        requireString(object, QStringLiteral("name")),
        requireString(object, QStringLiteral("genre")),
        requireInt(object, QStringLiteral("ratings")),
        requireInt(object, QStringLiteral("hits")),
        requireInt(object, QStringLiteral("bestRank")),
    };
}

QJsonObject ExploreResults::Search::toJson() const {
    QJsonObject object{
        {QStringLiteral("text"), text},
        {QStringLiteral("score"), score},
        {QStringLiteral("origins"), QJsonArray::fromStringList(origins)},
    };
    if (rank) {
        object.insert(QStringLiteral("rank"), *rank);
    }
    // An empty map is still written, as an empty object, and comes back as an empty map. Only an
    // absent one is left out, which keeps the two states distinct after a round trip.
    if (ownRanks) {
        QJsonObject ranks;
        for (auto it = ownRanks->cbegin(); it != ownRanks->cend(); ++it) {
            ranks.insert(it.key(), it.value());
        }
        object.insert(QStringLiteral("ownRanks"), ranks);
    }
    return object;
}

ExploreResults::Search ExploreResults::Search::fromJson(const QJsonObject& object) {
    // ownRanks starts absent here and is filled below, since its entries have to be decoded one by
    // one.
    Search search{
        requireString(object, QStringLiteral("text")),
        requireDouble(object, QStringLiteral("score")),
        requireStringList(object, QStringLiteral("origins")),
        optionalInt(object, QStringLiteral("rank")),
        std::nullopt,
    };
    const QString ranksKey = QStringLiteral("ownRanks");
    if (const std::optional<QJsonObject> ranks = optionalObject(object, ranksKey)) {
        QMap<QString, qint64> decoded;
        for (auto it = ranks->constBegin(); it != ranks->constEnd(); ++it) {
            decoded.insert(it.key(), decodeInt(it.value(), ranksKey));
        }
        search.ownRanks = decoded;
    }
    return search;
}

// With ownApps {"1": "Zed", "2": "Ant", "3": "Ant"} and appId "2", the candidates in order are
// ("Ant", "3") and ("Zed", "1"). A preferred "2" is refused because it is the explored app; with
// no fallback the answer is "3".
std::optional<QString>
ExploreResults::RankedFor::pickOwnApp(const std::optional<QString>& preferred,
                                      const std::optional<QString>& fallback) const {
    QList<std::pair<QString, QString>> others; // (name, id)
    for (auto it = ownApps.cbegin(); it != ownApps.cend(); ++it) {
        if (it.key() != appId) {
            others.append({it.value(), it.key()});
        }
    }
    // Display names can repeat, so the id breaks ties and the result does not depend on chance.
    // Ids compare as text: "10" comes before "9".
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        const int byName = TextForms::compareCodePoints(a.first, b.first);
        return byName != 0 ? byName < 0 : TextForms::codePointLess(a.second, b.second);
    });
    // Looks the id up among the candidates rather than trusting it, so an id that is no longer in
    // ownApps, or is the explored app's, falls through to the next choice.
    const auto isOther = [&](const std::optional<QString>& id) {
        return id && std::any_of(others.cbegin(), others.cend(),
                                 [&](const auto& entry) { return entry.second == *id; });
    };
    if (isOther(preferred)) {
        return preferred;
    }
    if (isOther(fallback)) {
        return fallback;
    }
    if (others.isEmpty()) {
        return std::nullopt;
    }
    return others.first().second;
}

QJsonObject ExploreResults::RankedFor::toJson() const {
    QJsonObject apps;
    for (auto it = ownApps.cbegin(); it != ownApps.cend(); ++it) {
        apps.insert(it.key(), it.value());
    }
    return QJsonObject{
        {QStringLiteral("appId"), appId},     {QStringLiteral("name"), name},
        {QStringLiteral("checked"), checked}, {QStringLiteral("unchecked"), unchecked},
        {QStringLiteral("ownApps"), apps},
    };
}

// Unlike a search's ownRanks, ownApps is required: toJson() writes it even when it is empty, so a
// missing key means a damaged record.
ExploreResults::RankedFor ExploreResults::RankedFor::fromJson(const QJsonObject& object) {
    const QString appsKey = QStringLiteral("ownApps");
    const QJsonObject apps = requireObject(object, appsKey);
    QMap<QString, QString> ownApps;
    for (auto it = apps.constBegin(); it != apps.constEnd(); ++it) {
        ownApps.insert(it.key(), decodeString(it.value(), appsKey));
    }
    return RankedFor{
        requireString(object, QStringLiteral("appId")),
        requireString(object, QStringLiteral("name")),
        requireInt(object, QStringLiteral("checked")),
        requireInt(object, QStringLiteral("unchecked")),
        ownApps,
    };
}

// Empty lists are written too, because fromJson() requires their keys; only about and rankedFor
// may be left out.
QJsonObject ExploreResults::toJson() const {
    QJsonObject object{
        {QStringLiteral("seeds"), QJsonArray::fromStringList(seeds)},
        {QStringLiteral("apps"), arrayOf(apps)},
        {QStringLiteral("searches"), arrayOf(searches)},
        {QStringLiteral("hintCount"), hintCount},
        {QStringLiteral("generatedAt"), ReferenceDate::secondsSinceReference(generatedAt)},
    };
    if (about) {
        object.insert(QStringLiteral("about"), *about);
    }
    if (rankedFor) {
        object.insert(QStringLiteral("rankedFor"), rankedFor->toJson());
    }
    return object;
}

ExploreResults ExploreResults::fromJson(const QJsonObject& object) {
    const QString generatedAtKey = QStringLiteral("generatedAt");
    ExploreResults results;
    results.seeds = requireStringList(object, QStringLiteral("seeds"));
    results.apps = listOf<App>(object, QStringLiteral("apps"));
    results.searches = listOf<Search>(object, QStringLiteral("searches"));
    results.hintCount = requireInt(object, QStringLiteral("hintCount"));
    // A stored 86400 becomes 2001-01-02 00:00:00 UTC. The key is passed a second time for the
    // conversion's own use, since a number of the right type still has to become a date.
    results.generatedAt = ReferenceDate::dateFromReferenceSeconds(
        requireDouble(object, generatedAtKey), generatedAtKey);
    results.about = optionalString(object, QStringLiteral("about"));
    if (const std::optional<QJsonObject> ranked =
            optionalObject(object, QStringLiteral("rankedFor"))) {
        results.rankedFor = RankedFor::fromJson(*ranked);
    }
    return results;
}

QByteArray ExploreResults::encode() const {
    return JsonWriter::write(toJson(), kStoredForm);
}

// Malformed text and a wrong shape both surface as DecodingError, the one type that
// Exploration::results() catches.
ExploreResults ExploreResults::decode(const QByteArray& json) {
    return fromJson(parseJsonObject(json));
}

} // namespace vantora
