/*
 * Holds the stored record of an app and answers what to show for it in a given storefront. Names
 * and subtitles come from live snapshots first, then from older sources. Search choices and
 * rankings live in two separate JSON columns, and every edit of them reads the column, changes one
 * storefront's entry and sets the column anew through its setter. Parsed rankings are kept between
 * calls and read again once the column differs.
 */
#include "model/TrackedApp.h"

#include <algorithm>

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Listing.h"
#include "model/ListingSnapshot.h"
#include "model/LocaleTable.h"
#include "model/StorefrontColumn.h"
#include "platform/Clock.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

namespace {

// Two days, the time an analytics report request takes to be answered.
constexpr qint64 ReportsRecentMilliseconds = 172'800'000;

// The column after change has been applied to one storefront's entry. The other entries are
// written back as stored, so one that this version cannot read is not lost; a damaged entry of
// the storefront itself starts afresh.
template<typename Value, typename Change>
QByteArray editedColumn(const QByteArray& column, const QString& storefront, Change&& change) {
    // A column that does not parse reads as an empty map, so the result then holds this
    // storefront's entry alone.
    QJsonObject map = StorefrontColumn::read(column);
    const QString key = storefront.toLower();
    Value value;
    const QJsonValue stored = map.value(key);
    // A missing entry, or one that is not an object, leaves the default value to be edited.
    if (stored.isObject()) {
        try {
            value = Value::fromJson(stored.toObject());
        } catch (const DecodingError&) {
            value = Value();
        }
    }
    change(value);
    // The entry is stored even when the change did nothing, so removing a search in a new
    // storefront still creates an entry for it.
    map.insert(key, value.toJson());
    return StorefrontColumn::write(map);
}

} // namespace

TrackedApp::TrackedApp() = default;

// m_lastUsed copies m_createdAt instead of asking the clock again, so the two are equal at the
// start. This relies on m_createdAt being declared first, as members are initialized in
// declaration order.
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
    // The property constants in the header are positions in this list, counted from zero: appId is
    // 0, the twenty attributes end at 19, runs is 20 and snapshots 21. An attribute inserted
    // before the relationships shifts them, and RunsProperty and SnapshotsProperty must move with
    // them.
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

void TrackedApp::setAppId(const QString& value) {
    // The check is skipped for an unchanged value and runs before the assignment, so a throw
    // leaves the old appId in place.
    if (value != m_appId) {
        checkUniqueValue(AppIdProperty, value);
    }
    setIfChanged(m_appId, value);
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

QList<std::shared_ptr<ListingSnapshot>> TrackedApp::latestSnapshots(bool live) const {
    QHash<QString, std::shared_ptr<ListingSnapshot>> newest;
    for (const auto& snapshot : snapshots()) {
        if (snapshot->isLive() != live) {
            continue;
        }
        // A locale met for the first time gets a null entry here, which is why the next test looks
        // for null before comparing times.
        auto& kept = newest[snapshot->locale()];
        // With captures of one locale at 10:00, 12:00 and 12:00, the second replaces the first and
        // the third is passed over.
        if (!kept || kept->capturedAt() < snapshot->capturedAt()) {
            kept = snapshot;
        }
    }
    QList<std::shared_ptr<ListingSnapshot>> result(newest.cbegin(), newest.cend());
    // The hash gives no dependable order. Sorting makes the result repeatable, which liveSnapshot
    // needs when it falls back to the first locale.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return TextForms::codePointLess(a->locale(), b->locale());
    });
    return result;
}

std::shared_ptr<ListingSnapshot> TrackedApp::liveSnapshot(const QString& storefront) const {
    // An app that is not linked gets no live listing, even if live snapshots are stored for it.
    if (!m_ascConnected) {
        return nullptr;
    }
    const auto latest = latestSnapshots(true);
    QStringList locales;
    for (const auto& snapshot : latest) {
        locales.append(snapshot->locale());
    }
    const auto chosen = localeForStorefront(storefront, locales, m_primaryLocale);
    if (!chosen) {
        return nullptr;
    }
    // Each locale occurs once in `latest`, so the first match is the only one.
    for (const auto& snapshot : latest) {
        if (snapshot->locale() == chosen->locale) {
            return snapshot;
        }
    }
    return nullptr;
}

std::optional<QString> TrackedApp::liveName(const QString& storefront) const {
    const auto snapshot = liveSnapshot(storefront);
    // An empty name counts as none, so that displayName goes on to its next source.
    if (!snapshot || snapshot->name().isEmpty()) {
        return std::nullopt;
    }
    return snapshot->name();
}

QString TrackedApp::subtitle(const QString& storefront) const {
    const auto snapshot = liveSnapshot(storefront);
    // Unlike a name, an empty live subtitle is returned as it is and does not bring back the
    // stored field.
    return snapshot ? snapshot->subtitle() : m_subtitle;
}

QString TrackedApp::displayName(const QString& storefront) const {
    if (auto name = liveName(storefront)) {
        return *name;
    }
    std::shared_ptr<AnalysisRun> newest;
    for (const auto& run : runs()) {
        // Case is ignored, so a run stored under "US" also counts for "us".
        if (run->storefront().compare(storefront, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (!newest || newest->createdAt() < run->createdAt()) {
            newest = run;
        }
    }
    // Only the newest run is consulted. If its listing is missing or has no name, older runs are
    // not tried and the stored name is used.
    if (newest) {
        const auto listing = newest->listing();
        if (listing && !listing->name.isEmpty()) {
            return listing->name;
        }
    }
    return m_name;
}

QStringList TrackedApp::analyzedStorefronts() const {
    QSet<QString> codes;
    for (const auto& run : runs()) {
        // Lower-casing lets a run under "US" and a ranking list under "us" end up as one code.
        codes.insert(run->storefront().toLower());
    }
    // The map is held in a local because rankings() returns by value; both iterators must come
    // from the same living map.
    const auto lists = rankings();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        // A list that holds only removed searches follows nothing.
        if (!it->entries.isEmpty()) {
            codes.insert(it.key());
        }
    }
    QStringList sorted(codes.cbegin(), codes.cend());
    std::sort(sorted.begin(), sorted.end(), TextForms::codePointLess);
    return sorted;
}

QList<std::shared_ptr<AnalysisRun>> TrackedApp::runsNewestFirst() const {
    // runs() returns a list of its own, so sorting leaves the order of the relationship alone.
    // Runs created at the same moment stay in that order.
    auto sorted = runs();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->createdAt() > b->createdAt(); });
    return sorted;
}

// Without a creation date the answer is false. A request made 47 hours ago (169,200,000 ms) is
// recent, one made exactly 48 hours ago is not.
bool TrackedApp::reportsCreatedRecently() const {
    return m_reportsCreatedAt &&
           m_reportsCreatedAt->msecsTo(Clock::current().now()) < ReportsRecentMilliseconds;
}

// Parsed again on each call, unlike rankings(), so callers in a loop do better to keep the result.
QMap<QString, SearchChoices> TrackedApp::searchChoices() const {
    return SearchChoices::mapFromJson(m_searchChoicesJSON);
}

QMap<QString, RankingList> TrackedApp::rankings() const {
    // The column is shared with the copy kept while it is unchanged, and compared in whole only
    // after a write.
    if (!m_rankingsRead || (!m_rankingsRead->first.isSharedWith(m_rankingsJSON) &&
                            m_rankingsRead->first != m_rankingsJSON)) {
        m_rankingsRead.emplace(m_rankingsJSON, RankingList::readableMapFromJson(m_rankingsJSON));
    }
    return m_rankingsRead->second;
}

// Touches the choices column only. Following a search is a separate step through followSearches,
// which writes the rankings column.
void TrackedApp::recordAddedSearches(const QStringList& searches, const QString& storefront) {
    setSearchChoicesJSON(editedColumn<SearchChoices>(
        m_searchChoicesJSON, storefront, [&](SearchChoices& choices) { choices.add(searches); }));
}

void TrackedApp::recordRemovedSearches(const QList<std::shared_ptr<KeywordResult>>& results,
                                       const QString& storefront) {
    QStringList texts;
    for (const auto& result : results) {
        // Null results are skipped, so a list with gaps is accepted.
        if (result) {
            texts.append(result->text());
        }
    }
    setSearchChoicesJSON(editedColumn<SearchChoices>(
        m_searchChoicesJSON, storefront, [&](SearchChoices& choices) { choices.remove(texts); }));
}

QStringList TrackedApp::followSearches(const QStringList& searches, const QString& storefront) {
    QStringList added;
    // The day is read once, before the edit, so the whole batch carries the same date.
    const QString today = Clock::current().today();
    setRankingsJSON(editedColumn<RankingList>(m_rankingsJSON, storefront, [&](RankingList& list) {
        // The edit runs before editedColumn returns, so `added` is filled by the time it is handed
        // back.
        added = list.add(searches, true, today);
    }));
    return added;
}

QStringList TrackedApp::followFoundSearches(const QStringList& searches,
                                            const QString& storefront) {
    QStringList added;
    const QString today = Clock::current().today();
    setRankingsJSON(editedColumn<RankingList>(m_rankingsJSON, storefront, [&](RankingList& list) {
        // addFound stands in for add here because found searches must not bring back one the user
        // removed, while followSearches passes on the user's own wish.
        added = list.addFound(searches, today);
    }));
    return added;
}

// Leaves the choices column alone; recordRemovedSearches is what notes a deletion there.
void TrackedApp::unfollowSearches(const QStringList& searches, const QString& storefront) {
    setRankingsJSON(editedColumn<RankingList>(m_rankingsJSON, storefront,
                                              [&](RankingList& list) { list.remove(searches); }));
}

} // namespace vantora
