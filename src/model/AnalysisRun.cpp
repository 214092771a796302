/*
 * Turns a finished analysis into a persistent record and reads its columns back as typed values.
 * The constructor flattens the results into plain columns plus two JSON ones, and the entity
 * description ties each column to its getter and setter. Seeds, competitor scores and the pool are
 * not kept as fields: their readers decode the meta column on each call and pick parts out of it
 * with member(). mergeKinds goes the other way, decoding that column, changing one key and storing
 * the whole object again.
 */
#include "model/AnalysisRun.h"

#include <algorithm>
#include <cmath>

#include "model/AnalysisResults.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/TextForms.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

namespace {

const QString judgePrefix = QStringLiteral("kelo:");
const QString defaultJudgeModel = QStringLiteral("kelo-latest");

// Scores come from the classifier; one that is not finite would poison every comparison.
double finiteOrZero(double score) {
    return std::isfinite(score) ? score : 0.0;
}

// The result refers either into object or to one shared null value, so object must outlive it. A
// missing key therefore reads like a stored null, and lookups can be chained without checks in
// between.
const JSONValue& member(const JSONValue& object, const QString& key) {
    static const JSONValue null;
    const JSONValue::Object& members = object.asObject();
    const auto it = members.find(key);
    return it == members.end() ? null : it.value();
}

} // namespace

AnalysisRun::AnalysisRun() = default;

AnalysisRun::AnalysisRun(const AnalysisResults& results)
    : m_id(QUuid::createUuid())
    , m_createdAt(results.generatedAt)
    , m_storefront(results.listing.country)
    , m_judge(results.judge)
    , m_weightIntent(results.weights.intent)
    , m_weightSerp(results.weights.serpFit)
    , m_weightRealism(results.weights.realism)
    , m_minScore(results.minScore)
    , m_metaJSON(results.meta.toJson())
    , m_listingJSON(JsonWriter::write(results.listing.toJson())) {}

const EntityDescription& AnalysisRun::entityDescription() {
    using R = AnalysisRun;
    // The order of this list matters: AppProperty (11) and KeywordsProperty (12) are positions in
    // it, after the eleven attributes numbered 0 to 10. An attribute added before "app" shifts
    // both, so the constants in the header must change with it. Cascade makes the keyword results
    // go when their run is deleted.
    static const EntityDescription description(
        QStringLiteral("AnalysisRun"), [] { return std::make_shared<AnalysisRun>(); },
        {
            attribute(QStringLiteral("id"), &R::id, &R::setId),
            attribute(QStringLiteral("createdAt"), &R::createdAt, &R::setCreatedAt),
            attribute(QStringLiteral("storefront"), &R::storefront, &R::setStorefront),
            attribute(QStringLiteral("judge"), &R::judge, &R::setJudge),
            attribute(QStringLiteral("weightIntent"), &R::weightIntent, &R::setWeightIntent),
            attribute(QStringLiteral("weightSerp"), &R::weightSerp, &R::setWeightSerp),
            attribute(QStringLiteral("weightRealism"), &R::weightRealism, &R::setWeightRealism),
            attribute(QStringLiteral("minScore"), &R::minScore, &R::setMinScore),
            attribute(QStringLiteral("selectionInitialized"), &R::selectionInitialized,
                      &R::setSelectionInitialized, QVariant(false)),
            attribute(QStringLiteral("metaJSON"), &R::metaJSON, &R::setMetaJSON),
            attribute(QStringLiteral("listingJSON"), &R::listingJSON, &R::setListingJSON),
            toOneRelationship(QStringLiteral("app"), &TrackedApp::entityDescription,
                              QStringLiteral("runs")),
            toManyRelationship(QStringLiteral("keywords"), &KeywordResult::entityDescription,
                               QStringLiteral("run"), DeleteRule::Cascade),
        });
    return description;
}

const EntityDescription& AnalysisRun::entity() const {
    return entityDescription();
}

std::shared_ptr<TrackedApp> AnalysisRun::app() const {
    // The cast is unchecked; it holds because the relationship at AppProperty is declared with
    // TrackedApp's description.
    return std::static_pointer_cast<TrackedApp>(relatedOwner(AppProperty));
}

void AnalysisRun::setApp(const std::shared_ptr<TrackedApp>& app) {
    setRelatedOwner(AppProperty, app);
}

QList<std::shared_ptr<KeywordResult>> AnalysisRun::keywords() const {
    return relatedObjectsAs<KeywordResult>(KeywordsProperty);
}

QStringList AnalysisRun::keywordTexts() const {
    QStringList texts;
    ModelContext* store = context();
    // Without a context there is no store to read from, so the list in memory is used. The null
    // test has to come first because the second operand dereferences store.
    if (store == nullptr ||
        !store->relationUnread(const_cast<AnalysisRun&>(*this), KeywordsProperty)) {
        // Memory holds the whole list: thousands of texts are copied from their results rather
        // than each passed through a variant.
        const QList<std::shared_ptr<KeywordResult>> results = keywords();
        texts.reserve(results.size());
        for (const std::shared_ptr<KeywordResult>& result : results) {
            texts.append(result->text());
        }
        return texts;
    }
    // The index is looked up by name once, on the first call that gets here, and reused for later
    // runs.
    static const int textProperty =
        KeywordResult::entityDescription().indexOf(QStringLiteral("text"));
    for (const QVariant& text : relatedValues(KeywordsProperty, textProperty)) {
        texts.append(text.toString());
    }
    return texts;
}

void AnalysisRun::appendKeyword(const std::shared_ptr<KeywordResult>& keyword) {
    appendRelated(KeywordsProperty, keyword);
}

std::optional<Listing> AnalysisRun::listing() const {
    try {
        return Listing::fromJson(parseJsonObject(m_listingJSON));
    } catch (const DecodingError&) {
        // Just a DecodingError becomes an absent listing; other exceptions pass through to the
        // caller.
        return std::nullopt;
    }
}

JSONValue AnalysisRun::meta() const {
    try {
        // Nothing is cached, so a change made through setMetaJSON shows on the next call, and each
        // call pays for a full decode.
        return JSONValue::fromJson(m_metaJSON);
    } catch (const DecodingError&) {
        return JSONValue();
    }
}

QStringList AnalysisRun::seeds() const {
    // The decoded value is held in a local because the loop below iterates over a reference into
    // it; a temporary could be gone before the first element is read.
    const JSONValue metaObject = meta();
    QStringList seeds;
    for (const JSONValue& element : member(metaObject, QStringLiteral("seeds")).asArray()) {
        if (element.isString()) {
            seeds.append(element.asString());
        }
    }
    return seeds;
}

QMap<QString, double> AnalysisRun::competitorKinds() const {
    const JSONValue metaObject = meta();
    QMap<QString, double> kinds;
    const JSONValue::Object& recorded = member(metaObject, QStringLiteral("kinds")).asObject();
    // Recorded scores go in first, so the competitors below just fill gaps. With "kinds" holding
    // 0.9 for app 1, and competitors giving 0.2 for app 1 and 0.4 for app 2, the result is 0.9 and
    // 0.4. A recorded entry that is no number is skipped, which leaves its app open to the
    // competitor's score.
    for (auto it = recorded.begin(); it != recorded.end(); ++it) {
        if (const std::optional<double> score = it.value().doubleValue()) {
            kinds.insert(it.key(), finiteOrZero(*score));
        }
    }
    for (const JSONValue& competitor :
         member(metaObject, QStringLiteral("competitors")).asArray()) {
        const JSONValue& appId = member(competitor, QStringLiteral("app_id"));
        if (!appId.isString() || kinds.contains(appId.asString())) {
            continue;
        }
        if (const std::optional<double> score =
                member(competitor, QStringLiteral("same_kind")).doubleValue()) {
            kinds.insert(appId.asString(), finiteOrZero(*score));
        }
    }
    return kinds;
}

QList<AnalysisRun::PoolEntry> AnalysisRun::pool(double minScore,
                                                const QSet<QString>& excluding) const {
    const JSONValue metaObject = meta();
    QList<PoolEntry> entries;
    for (const JSONValue& element : member(metaObject, QStringLiteral("pool")).asArray()) {
        const JSONValue& text = member(element, QStringLiteral("text"));
        const JSONValue& kind = member(element, QStringLiteral("kind"));
        const std::optional<double> score = member(element, QStringLiteral("score")).doubleValue();
        // An entry needs a text, a kind and a numeric score; one that lacks any of them is dropped
        // and the rest are still read.
        if (!text.isString() || !kind.isString() || !score) {
            continue;
        }
        if (kind.asString() == QLatin1String("competitor_or_brand") ||
            kind.asString() == QLatin1String("unrelated")) {
            continue;
        }
        const double value = finiteOrZero(*score);
        if (value < minScore) {
            continue;
        }
        // The text is folded but the members of excluding are not, so callers must pass them in
        // lower case. "Photo  Editor" with two spaces is left out by "photo  editor" as well as by
        // "photo editor". The entry that is kept carries the text as stored.
        const QString folded = text.asString().toLower();
        if (excluding.contains(folded) ||
            excluding.contains(TextForms::collapseWhitespace(folded))) {
            continue;
        }
        entries.append({text.asString(), value});
    }
    // Only the scores are compared, so stability is what keeps ties in stored order: 0.4, 0.7, 0.4
    // becomes 0.7, then the first 0.4, then the second. The comparison needs scores free of NaN,
    // which finiteOrZero has ensured above.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PoolEntry& a, const PoolEntry& b) { return a.score > b.score; });
    return entries;
}

QString AnalysisRun::judgeModel() const {
    if (m_judge.startsWith(judgePrefix)) {
        // "kelo:abc" gives "abc"; a judge without the prefix falls through to the default.
        return m_judge.mid(judgePrefix.size());
    }
    return defaultJudgeModel;
}

Weights AnalysisRun::weights() const {
    // The values are positional, so they must stay in the order in which Weights declares its
    // fields.
    return Weights{m_weightIntent, m_weightSerp, m_weightRealism};
}

void AnalysisRun::mergeKinds(const QMap<QString, double>& kinds) {
    if (kinds.isEmpty()) {
        return;
    }
    const JSONValue current = meta();
    // Leaving here keeps an undecodable column as it is instead of overwriting it with an object
    // that holds nothing but kinds.
    if (!current.isObject()) {
        return;
    }
    // This is a copy to merge into: recorded scores 0.5 for app 1 and 0.6 for app 2, merged with
    // 0.9 for app 2, become 0.5 and 0.9.
    JSONValue::Object recorded = member(current, QStringLiteral("kinds")).asObject();
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        recorded.insert(it.key(), JSONValue(it.value()));
    }
    // Starting from all current members carries the other keys, such as "seeds" and "pool", over
    // unchanged.
    JSONValue::Object members = current.asObject();
    members.insert(QStringLiteral("kinds"), JSONValue(std::move(recorded)));
    // The writer puts null for a score that is not finite, so the meta object is never lost.
    setMetaJSON(JSONValue(std::move(members)).toJson());
}

} // namespace vantora
