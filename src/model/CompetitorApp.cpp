/*
 * Builds competitor records and writes their stored JSON form. That form leaves out the seller,
 * genres, description and best rank, so they cannot be restored from it;
 * AnalysisRun::competitorKinds reads "app_id" and "same_kind" back.
 */
#include "model/CompetitorApp.h"

namespace vantora {

// Inside the parentheses a shared name means the parameter, not the field.
CompetitorApp::CompetitorApp(QString appId, QString name, QString seller, QStringList genres,
                             QString description, qint64 ratingCount, qint64 hits, qint64 bestRank,
                             std::optional<double> sameKind)
    : name(std::move(name))
    , seller(std::move(seller))
    , genres(std::move(genres))
    , description(std::move(description))
    , ratingCount(ratingCount)
    , hits(hits)
    , bestRank(bestRank)
    , sameKind(sameKind)
    , m_appId(std::move(appId)) {}

JSONValue competitorJSON(const CompetitorApp& app) {
    return JSONValue::object({
        {QStringLiteral("app_id"), app.appId()},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("same_kind"), app.sameKind ? JSONValue(*app.sameKind) : JSONValue()},
        {QStringLiteral("hits"), app.hits},
        {QStringLiteral("ratings"), app.ratingCount},
    });
}

} // namespace vantora
