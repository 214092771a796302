#include "model/KeywordResult.h"

#include "model/AnalysisRun.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

KeywordResult::KeywordResult() = default;

const EntityDescription& KeywordResult::entityDescription() {
    using K = KeywordResult;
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

std::shared_ptr<AnalysisRun> KeywordResult::run() const {
    return std::static_pointer_cast<AnalysisRun>(relatedOwner(RunProperty));
}

void KeywordResult::setRun(const std::shared_ptr<AnalysisRun>& run) {
    setRelatedOwner(RunProperty, run);
}

} // namespace vantora
