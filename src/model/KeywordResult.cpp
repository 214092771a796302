/*
 * Flattens a scored keyword into the columns of a stored record and rebuilds the richer values
 * from them on request. Lists and maps are kept as JSON bytes, and entityDescription() ties each
 * column name to its getter and setter. The origins, top results and probabilities are parsed
 * again at each call, and a DecodingError there becomes an empty value instead of reaching the
 * caller. The judge is not a column: judgment() takes it from the owning run, so that link has to
 * be set for the rebuilt judgment to name one.
 */
#include "model/KeywordResult.h"

#include <QJsonArray>

#include "model/AnalysisRun.h"
#include "model/ScoredKeyword.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

namespace {

// A probability column that does not read counts as no probabilities at all.
QMap<QString, double> readProbabilities(const QByteArray& json, const QString& what) {
    // The parse and the decoding share one try block. A null inside the object drops just its own
    // option, but a value of a wrong type, such as text, throws and so costs the whole map.
    try {
        return Judgment::probabilitiesFromJson(parseJsonObject(json), what);
    } catch (const DecodingError&) {
        return {};
    }
}

} // namespace

// The factory in entityDescription() makes records this way. The id is a null QUuid until setId()
// is called, and the numbers start at the 0 given in the header.
KeywordResult::KeywordResult() = default;

// The probability maps are written with a non-finite value as null, which reads back as a
// missing option: one bad probability from the classifier never costs the whole map.
KeywordResult::KeywordResult(const ScoredKeyword& scored)
    : m_id(scored.id)
    , m_text(scored.candidate.text)
    , m_source(scored.candidate.source)
    , m_originsJSON(JsonWriter::write(QJsonArray::fromStringList(scored.candidate.origins)))
    , m_intent(scored.judgment.intent)
    , m_serpFit(scored.judgment.serpFit)
    , m_realism(scored.judgment.realism)
    , m_realismProbsJSON(
          JsonWriter::write(Judgment::probabilitiesToJson(scored.judgment.realismProbabilities)))
    , m_realismConfidence(scored.judgment.realismConfidence)
    , m_kind(scored.judgment.kind)
    , m_kindProbsJSON(
          JsonWriter::write(Judgment::probabilitiesToJson(scored.judgment.kindProbabilities)))
    , m_kindConfidence(scored.judgment.kindConfidence)
    , m_serpJSON(JsonWriter::write(SerpEntry::listToJson(scored.serp)))
    , m_inputTokens(scored.judgment.inputTokens) {}

// The order of the list matters as well as the names: the fifteen attributes take places 0 to 14,
// which puts "run" at 15, the value of RunProperty. An attribute added before "run" moves it, and
// RunProperty has to move with it.
const EntityDescription& KeywordResult::entityDescription() {
    using K = KeywordResult;
    // Built once, at the first call, and shared by all records of this class. The owner's
    // description is passed as a function, so evaluating this list does not itself call it.
    static const EntityDescription description(
        QStringLiteral("KeywordResult"), [] { return std::make_shared<KeywordResult>(); },
        {
            attribute(QStringLiteral("id"), &K::id, &K::setId),
            attribute(QStringLiteral("text"), &K::text, &K::setText),
            attribute(QStringLiteral("source"), &K::source, &K::setSource),
            attribute(QStringLiteral("originsJSON"), &K::originsJSON, &K::setOriginsJSON),
            attribute(QStringLiteral("intent"), &K::intent, &K::setIntent),
            attribute(QStringLiteral("serpFit"), &K::serpFit, &K::setSerpFit),
            attribute(QStringLiteral("realism"), &K::realism, &K::setRealism),
            attribute(QStringLiteral("realismProbsJSON"), &K::realismProbsJSON,
                      &K::setRealismProbsJSON),
            attribute(QStringLiteral("realismConfidence"), &K::realismConfidence,
                      &K::setRealismConfidence),
            attribute(QStringLiteral("kind"), &K::kind, &K::setKind),
            attribute(QStringLiteral("kindProbsJSON"), &K::kindProbsJSON, &K::setKindProbsJSON),
            attribute(QStringLiteral("kindConfidence"), &K::kindConfidence, &K::setKindConfidence),
            attribute(QStringLiteral("serpJSON"), &K::serpJSON, &K::setSerpJSON),
            attribute(QStringLiteral("selected"), &K::selected, &K::setSelected),
            attribute(QStringLiteral("inputTokens"), &K::inputTokens, &K::setInputTokens),
            toOneRelationship(QStringLiteral("run"), &AnalysisRun::entityDescription,
                              QStringLiteral("keywords")),
        });
    return description;
}

const EntityDescription& KeywordResult::entity() const {
    return entityDescription();
}

// The cast makes no check at run time; it relies on the relationship at RunProperty being declared
// with AnalysisRun as its owner. Without a run the result is null, which judgment() allows for.
std::shared_ptr<AnalysisRun> KeywordResult::run() const {
    return std::static_pointer_cast<AnalysisRun>(relatedOwner(RunProperty));
}

// Uses the same property place as run(), so both work on one link.
void KeywordResult::setRun(const std::shared_ptr<AnalysisRun>& run) {
    setRelatedOwner(RunProperty, run);
}

// An empty list can mean either that no origins were stored or that the column failed to decode; a
// caller who must tell them apart has to look at originsJSON().
QStringList KeywordResult::origins() const {
    try {
        return decodeStringList(parseJsonArray(m_originsJSON), QStringLiteral("the origins"));
    } catch (const DecodingError&) {
        return {};
    }
}

// Parses the whole column at each call, so a caller that needs several entries does better to keep
// the returned list.
QList<SerpEntry> KeywordResult::serp() const {
    try {
        return SerpEntry::listFromJson(parseJsonArray(m_serpJSON));
    } catch (const DecodingError&) {
        return {};
    }
}

// The local pointer keeps the run alive while its judge is read and saves a second lookup. The
// values below fill Judgment by position and have to follow its field order.
Judgment KeywordResult::judgment() const {
    const std::shared_ptr<AnalysisRun> owner = run();
    return Judgment{
        m_intent,
        m_serpFit,
        m_realism,
        readProbabilities(m_realismProbsJSON, QStringLiteral("the realism probabilities")),
        m_realismConfidence,
        m_kind,
        readProbabilities(m_kindProbsJSON, QStringLiteral("the kind probabilities")),
        m_kindConfidence,
        owner ? owner->judge() : QString(),
        m_inputTokens,
    };
}

} // namespace vantora
