#include "model/TrackedApp.h"

#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "platform/Clock.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

TrackedApp::TrackedApp() = default;

TrackedApp::TrackedApp(QString appId, QString name, QString seller, QString storefront,
                       QString oneLiner, QString subtitle, QString link,
                       std::optional<QString> artworkURL)
    : m_appId(std::move(appId))
    , m_name(std::move(name))
    , m_seller(std::move(seller))
    , m_storefront(std::move(storefront))
    , m_oneLiner(std::move(oneLiner))
    , m_subtitle(std::move(subtitle))
    , m_link(std::move(link))
    , m_artworkURL(std::move(artworkURL))
    , m_createdAt(Clock::current().now())
    , m_lastUsed(m_createdAt) {}

const EntityDescription& TrackedApp::entityDescription() {
    static const EntityDescription description(
        QStringLiteral("TrackedApp"), [] { return std::make_shared<TrackedApp>(); },
        {
            attribute(QStringLiteral("appId"), &TrackedApp::appId, &TrackedApp::setAppId,
                      std::nullopt, true),
            attribute(QStringLiteral("name"), &TrackedApp::name, &TrackedApp::setName),
            attribute(QStringLiteral("seller"), &TrackedApp::seller, &TrackedApp::setSeller),
            attribute(QStringLiteral("storefront"), &TrackedApp::storefront,
                      &TrackedApp::setStorefront),
            attribute(QStringLiteral("oneLiner"), &TrackedApp::oneLiner, &TrackedApp::setOneLiner),
            attribute(QStringLiteral("subtitle"), &TrackedApp::subtitle, &TrackedApp::setSubtitle),
            attribute(QStringLiteral("link"), &TrackedApp::link, &TrackedApp::setLink),
            attribute(QStringLiteral("artworkURL"), &TrackedApp::artworkURL,
                      &TrackedApp::setArtworkURL),
            attribute(QStringLiteral("currentKeywords"), &TrackedApp::currentKeywords,
                      &TrackedApp::setCurrentKeywords, QVariant(QString())),
            attribute(QStringLiteral("createdAt"), &TrackedApp::createdAt,
                      &TrackedApp::setCreatedAt),
            attribute(QStringLiteral("lastUsed"), &TrackedApp::lastUsed, &TrackedApp::setLastUsed),
            attribute(QStringLiteral("ascConnected"), &TrackedApp::ascConnected,
                      &TrackedApp::setAscConnected, QVariant(false)),
            attribute(QStringLiteral("bundleId"), &TrackedApp::bundleId, &TrackedApp::setBundleId,
                      QVariant(QString())),
            attribute(QStringLiteral("primaryLocale"), &TrackedApp::primaryLocale,
                      &TrackedApp::setPrimaryLocale, QVariant(QString())),
            attribute(QStringLiteral("listingSyncedAt"), &TrackedApp::listingSyncedAt,
                      &TrackedApp::setListingSyncedAt),
            attribute(QStringLiteral("reportsRequestedAt"), &TrackedApp::reportsRequestedAt,
                      &TrackedApp::setReportsRequestedAt),
            attribute(QStringLiteral("reportsCreatedAt"), &TrackedApp::reportsCreatedAt,
                      &TrackedApp::setReportsCreatedAt),
            attribute(QStringLiteral("performanceSyncedAt"), &TrackedApp::performanceSyncedAt,
                      &TrackedApp::setPerformanceSyncedAt),
            attribute(QStringLiteral("searchChoicesJSON"), &TrackedApp::searchChoicesJSON,
                      &TrackedApp::setSearchChoicesJSON, QVariant(QByteArray())),
            attribute(QStringLiteral("rankingsJSON"), &TrackedApp::rankingsJSON,
                      &TrackedApp::setRankingsJSON, QVariant(QByteArray())),
            toManyRelationship(QStringLiteral("runs"), &AnalysisRun::entityDescription,
                               QStringLiteral("app"), DeleteRule::Cascade),
            toManyRelationship(QStringLiteral("snapshots"), &ListingSnapshot::entityDescription,
                               QStringLiteral("app"), DeleteRule::Cascade),
        });
    return description;
}

const EntityDescription& TrackedApp::entity() const {
    return entityDescription();
}

QList<std::shared_ptr<AnalysisRun>> TrackedApp::runs() const {
    return relatedObjectsAs<AnalysisRun>(RunsProperty);
}

void TrackedApp::appendRun(const std::shared_ptr<AnalysisRun>& run) {
    appendRelated(RunsProperty, run);
}

QList<std::shared_ptr<ListingSnapshot>> TrackedApp::snapshots() const {
    return relatedObjectsAs<ListingSnapshot>(SnapshotsProperty);
}

void TrackedApp::appendSnapshot(const std::shared_ptr<ListingSnapshot>& snapshot) {
    appendRelated(SnapshotsProperty, snapshot);
}

} // namespace vantora
