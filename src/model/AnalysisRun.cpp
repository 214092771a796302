#include "model/AnalysisRun.h"

#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

AnalysisRun::AnalysisRun() = default;

const EntityDescription& AnalysisRun::entityDescription() {
    using R = AnalysisRun;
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
    return std::static_pointer_cast<TrackedApp>(relatedOwner(AppProperty));
}

void AnalysisRun::setApp(const std::shared_ptr<TrackedApp>& app) {
    setRelatedOwner(AppProperty, app);
}

QList<std::shared_ptr<KeywordResult>> AnalysisRun::keywords() const {
    return relatedObjectsAs<KeywordResult>(KeywordsProperty);
}

void AnalysisRun::appendKeyword(const std::shared_ptr<KeywordResult>& keyword) {
    appendRelated(KeywordsProperty, keyword);
}

} // namespace vantora
