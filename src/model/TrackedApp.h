#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "model/SearchChoices.h"
#include "platform/persistence/PersistentModel.h"
#include "model/RankingList.h"

namespace vantora {

class AnalysisRun;
class EntityDescription;
class KeywordResult;
class ListingSnapshot;

// The stored record of one App Store app the user works on; it owns the app's analyses and
// its captured listings. At most one per appId lives in a store: inserting a second app with a
// stored appId throws and inserts nothing (the stored app is kept, not merged), and so does
// changing appId to a value another app of the store holds, which keeps the old value.
class TrackedApp : public PersistentModel {
public:
    static constexpr int AppIdProperty = 0;
    static constexpr int RunsProperty = 20;
    static constexpr int SnapshotsProperty = 21;

    // Every field at its default; the store fills in stored records this way.
    TrackedApp();
    // A new app, created and last used now.
    TrackedApp(QString appId, QString name, QString seller, QString storefront, QString oneLiner,
               QString subtitle, QString link, std::optional<QString> artworkURL);

    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override;

    QString appId() const { return m_appId; }
    // Throws vantora::Error when another app of the store holds value.
    void setAppId(const QString& value);
    QString name() const { return m_name; }
    void setName(const QString& value) { setIfChanged(m_name, value); }
    QString seller() const { return m_seller; }
    void setSeller(const QString& value) { setIfChanged(m_seller, value); }
    QString storefront() const { return m_storefront; }
    void setStorefront(const QString& value) { setIfChanged(m_storefront, value); }
    QString oneLiner() const { return m_oneLiner; }
    void setOneLiner(const QString& value) { setIfChanged(m_oneLiner, value); }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& value) { setIfChanged(m_subtitle, value); }
    QString link() const { return m_link; }
    void setLink(const QString& value) { setIfChanged(m_link, value); }
    std::optional<QString> artworkURL() const { return m_artworkURL; }
    void setArtworkURL(const std::optional<QString>& value) { setIfChanged(m_artworkURL, value); }
    QString currentKeywords() const { return m_currentKeywords; }
    void setCurrentKeywords(const QString& value) { setIfChanged(m_currentKeywords, value); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& value) { setIfChanged(m_createdAt, value); }
    QDateTime lastUsed() const { return m_lastUsed; }
    void setLastUsed(const QDateTime& value) { setIfChanged(m_lastUsed, value); }
    bool ascConnected() const { return m_ascConnected; }
    void setAscConnected(bool value) { setIfChanged(m_ascConnected, value); }
    QString bundleId() const { return m_bundleId; }
    void setBundleId(const QString& value) { setIfChanged(m_bundleId, value); }
    QString primaryLocale() const { return m_primaryLocale; }
    void setPrimaryLocale(const QString& value) { setIfChanged(m_primaryLocale, value); }
    std::optional<QDateTime> listingSyncedAt() const { return m_listingSyncedAt; }
    void setListingSyncedAt(const std::optional<QDateTime>& value) {
        setIfChanged(m_listingSyncedAt, value);
    }
    std::optional<QDateTime> reportsRequestedAt() const { return m_reportsRequestedAt; }
    void setReportsRequestedAt(const std::optional<QDateTime>& value) {
        setIfChanged(m_reportsRequestedAt, value);
    }
    std::optional<QDateTime> reportsCreatedAt() const { return m_reportsCreatedAt; }
    void setReportsCreatedAt(const std::optional<QDateTime>& value) {
        setIfChanged(m_reportsCreatedAt, value);
    }
    std::optional<QDateTime> performanceSyncedAt() const { return m_performanceSyncedAt; }
    void setPerformanceSyncedAt(const std::optional<QDateTime>& value) {
        setIfChanged(m_performanceSyncedAt, value);
    }
    QByteArray searchChoicesJSON() const { return m_searchChoicesJSON; }
    void setSearchChoicesJSON(const QByteArray& value) { setIfChanged(m_searchChoicesJSON, value); }
    QByteArray rankingsJSON() const { return m_rankingsJSON; }
    void setRankingsJSON(const QByteArray& value) { setIfChanged(m_rankingsJSON, value); }

    // The app's analyses and captured listings, in the order they were appended. Appending
    // one points its app here.
    QList<std::shared_ptr<AnalysisRun>> runs() const;
    void appendRun(const std::shared_ptr<AnalysisRun>& run);
    QList<std::shared_ptr<ListingSnapshot>> snapshots() const;
    void appendSnapshot(const std::shared_ptr<ListingSnapshot>& snapshot);

    // The newest snapshot of each locale among the live (or the prepared) ones, sorted by locale;
    // of two captured at the same moment the one met first stays.
    QList<std::shared_ptr<ListingSnapshot>> latestSnapshots(bool live) const;
    // The live listing that applies to a storefront: the storefront's own locale, else the
    // primary locale, else the first live locale. Null for an app not linked to App Store Connect
    // or without live snapshots.
    std::shared_ptr<ListingSnapshot> liveSnapshot(const QString& storefront) const;
    // The live snapshot's name; absent without one or when it is empty.
    std::optional<QString> liveName(const QString& storefront) const;
    // The live snapshot's subtitle, even an empty one; without a live snapshot the field.
    QString subtitle(const QString& storefront) const;
    // The live name, else the name in the newest run's listing for the storefront, else the field.
    QString displayName(const QString& storefront) const;
    // Lower-case codes of the storefronts with runs or followed searches, sorted.
    QStringList analyzedStorefronts() const;
    QList<std::shared_ptr<AnalysisRun>> runsNewestFirst() const;
    // The analytics report request was created less than two days ago (or lies in the future).
    bool reportsCreatedRecently() const;
    // The per-storefront maps, keyed by lower-case code; entries that do not read are left out.
    QMap<QString, SearchChoices> searchChoices() const;
    // Read once per value of the column: a page, a check and the daily checks each ask for the
    // lists, and reading thousands of searches again costs more than a frame each time.
    QMap<QString, RankingList> rankings() const;

    // Edits of one storefront's entry. Each rewrites its column once, keeping the other entries
    // as stored (those that do not read included), and leaves saving to the caller.
    void recordAddedSearches(const QStringList& searches, const QString& storefront);
    void recordRemovedSearches(const QList<std::shared_ptr<KeywordResult>>& results,
                               const QString& storefront);
    // Follows the searches as the user's own from today; returns those newly followed.
    QStringList followSearches(const QStringList& searches, const QString& storefront);
    // Follows the found searches the user has not removed; returns those newly followed.
    QStringList followFoundSearches(const QStringList& searches, const QString& storefront);
    void unfollowSearches(const QStringList& searches, const QString& storefront);

private:
    QString m_appId;
    QString m_name;
    QString m_seller;
    QString m_storefront;
    QString m_oneLiner;
    QString m_subtitle;
    QString m_link;
    std::optional<QString> m_artworkURL;
    QString m_currentKeywords;
    QDateTime m_createdAt;
    QDateTime m_lastUsed;
    bool m_ascConnected = false;
    QString m_bundleId;
    QString m_primaryLocale;
    std::optional<QDateTime> m_listingSyncedAt;
    std::optional<QDateTime> m_reportsRequestedAt;
    std::optional<QDateTime> m_reportsCreatedAt;
    std::optional<QDateTime> m_performanceSyncedAt;
    QByteArray m_searchChoicesJSON;
    QByteArray m_rankingsJSON;
    // The lists as last read, with the column they were read from.
    mutable std::optional<std::pair<QByteArray, QMap<QString, RankingList>>> m_rankingsRead;
};

} // namespace vantora
