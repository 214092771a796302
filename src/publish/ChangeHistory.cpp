/*
 * Finds an app's latest listing change by weighing captured live listings against logged writes.
 * latestListingChange takes the locale from the live snapshot that serves the storefront and
 * gathers that locale's live snapshots once for both sources. seenChange turns them into a dated
 * series and keeps its last change, while writtenChange sets each log entry against the snapshot
 * that stood when it was written. latestChange then chooses between the two results. The functions
 * keep no state between calls.
 */
#include "publish/ChangeHistory.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "appstore/AppInfoStore.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "platform/Clock.h"
#include "publish/PublishLogStore.h"

namespace vantora::ChangeHistory {

namespace {

using Snapshots = QList<std::shared_ptr<ListingSnapshot>>;

// The App Store version an app shows now and the moment that version was released.
struct Release {
    QString version;
    QDateTime releasedAt;
};

// None unless the app is known with both a version and a date, since markingRelease needs the two
// together.
std::optional<Release> releaseOf(const AppInfoStore& infos, const QString& appId) {
    const auto info = infos.infos().constFind(appId);
    if (info == infos.infos().cend() || !info->version || !info->updatedAt) {
        return std::nullopt;
    }
    return Release{*info->version, *info->updatedAt};
}

ListingState stateOf(const ListingSnapshot& snapshot) {
    return ListingState{snapshot.name(), snapshot.subtitle(), snapshot.keywords(),
                        snapshot.versionString()};
}

Snapshots liveSnapshotsOf(const TrackedApp& app, const QString& locale) {
    Snapshots found;
    for (const auto& snapshot : app.snapshots()) {
        if (snapshot->isLive() && snapshot->locale() == locale) {
            found.append(snapshot);
        }
    }
    return found;
}

std::optional<ListingChange> seenChange(const Snapshots& live, const QString& locale,
                                        const std::optional<Release>& release) {
    // Sorts a copy by capture time, because the series must run from oldest to newest for its last
    // change to be the latest; captures of the same moment keep their collection order.
    Snapshots ordered = live;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a->capturedAt() < b->capturedAt();
    });
    QList<std::pair<QString, ListingState>> series;
    for (const auto& snapshot : ordered) {
        series.append({localDayString(snapshot->capturedAt()), stateOf(*snapshot)});
    }
    const QList<ListingChange> changes = listingChangesFromSeries(locale, series);
    if (changes.isEmpty()) {
        return std::nullopt;
    }
    if (!release) {
        return changes.last();
    }
    return markingRelease(changes.last(), release->version, localDayString(release->releasedAt));
}

// The live listing that stood when the write began; of several captured at that same latest
// moment, the first in the app's collection.
std::shared_ptr<ListingSnapshot> standingBefore(const Snapshots& live, const QDateTime& moment) {
    std::shared_ptr<ListingSnapshot> standing;
    for (const auto& snapshot : live) {
        // A capture at the very moment of the write still counts as before it. With captures on
        // days 1, 5 and 9 and a write on day 7, day 5 is left standing.
        if (snapshot->capturedAt() <= moment &&
            (!standing || snapshot->capturedAt() > standing->capturedAt())) {
            standing = snapshot;
        }
    }
    return standing;
}

void applyField(ListingState& state, MetadataField field, const QString& text) {
    switch (field) {
    case MetadataField::name:
        state.title = text;
        break;
    case MetadataField::subtitle:
        state.subtitle = text;
        break;
    case MetadataField::keywords:
        state.keywords = text;
        break;
    }
}

std::optional<ListingChange> writtenChange(const PublishLogEntry& entry, const Snapshots& live,
                                           const QString& locale) {
    const auto standing = standingBefore(live, entry.date);
    if (!standing) {
        return std::nullopt;
    }
    // Only a locale whose write succeeded counts; an entry that failed here, or covered other
    // locales alone, gives no change.
    const auto result = std::find_if(
        entry.locales.cbegin(), entry.locales.cend(),
        [&](const PublishLogEntry::LocaleResult& r) { return r.locale == locale && r.ok; });
    if (result == entry.locales.cend()) {
        return std::nullopt;
    }
    const ListingState before = stateOf(*standing);
    // Starts from the standing listing, so fields the entry did not touch keep their text: a write
    // of keywords alone leaves title and subtitle equal on both sides, and only the keywords can
    // differ.
    ListingState after = before;
    for (const PublishLogEntry::FieldChange& change : result->fields) {
        applyField(after, change.field, change.after);
    }
    after.version = entry.version;
    if (changedFields(before, after).isEmpty()) {
        return std::nullopt;
    }
    return ListingChange{localDayString(entry.date), locale, before, after, false, true};
}

} // namespace

std::optional<ListingChange> latestListingChange(const TrackedApp& app, const QString& storefront,
                                                 const AppInfoStore& infos,
                                                 const PublishLogStore& log) {
    if (!app.ascConnected()) {
        return std::nullopt;
    }
    const auto serving = app.liveSnapshot(storefront);
    if (!serving) {
        return std::nullopt;
    }
    // The serving locale need not be named like the storefront; snapshots and log results must
    // both be matched on this one.
    const QString locale = serving->locale();
    const Snapshots live = liveSnapshotsOf(app, locale);

    const std::optional<ListingChange> seen =
        seenChange(live, locale, releaseOf(infos, app.appId()));
    QList<ListingChange> written;
    // Each write is compared with a captured snapshot, not with the write before it, so the order
    // of the log entries does not affect the single results.
    for (const PublishLogEntry& entry : log.entries(app.appId())) {
        if (auto change = writtenChange(entry, live, locale)) {
            written.append(std::move(*change));
        }
    }
    return latestChange(seen, written);
}

} // namespace vantora::ChangeHistory
