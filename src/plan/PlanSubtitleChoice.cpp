/*
 * Decides which subtitle a plan should work with when it may differ from the live one. A subtitle
 * recorded as applied in the defaults wins over one found in another version's snapshot, and
 * without either there is no choice. Both are gathered independently, so a result can hold the two
 * at once.
 */
#include "plan/PlanSubtitleChoice.h"

#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"

namespace vantora {

std::optional<QString> PlanSubtitleChoice::chosen() const {
    if (applied) {
        return applied;
    }
    if (pending) {
        return pending->subtitle;
    }
    return std::nullopt;
}

PlanSubtitleChoice PlanSubtitleChoice::of(const TrackedApp& app, const QString& storefront,
                                          const UserDefaults& defaults) {
    PlanSubtitleChoice choice;
    const QString current = app.subtitle(storefront);
    const auto entries = appliedSubtitles(defaults);
    const auto entry = entries.constFind(appliedSubtitleKey(app.appId(), storefront));
    // A recorded subtitle counts only while it differs from the current one beyond letter case:
    // "Fast Notes" is ignored once "fast notes" is live.
    if (entry != entries.cend() && entry->compare(current, Qt::CaseInsensitive) != 0) {
        choice.applied = *entry;
    }
    choice.pending = pendingSubtitle(app, storefront, current);
    return choice;
}

std::optional<PendingSubtitle> PlanSubtitleChoice::pendingSubtitle(const TrackedApp& app,
                                                                   const QString& storefront,
                                                                   const QString& current) {
    const auto live = app.liveSnapshot(storefront);
    if (!live) {
        return std::nullopt;
    }
    // The first snapshot in the live locale settles the answer; later ones are not tried, even
    // when it offers nothing pending.
    for (const auto& snapshot : app.latestSnapshots(false)) {
        if (snapshot->locale() != live->locale()) {
            continue;
        }
        if (snapshot->versionString().isEmpty() ||
            snapshot->versionString() == live->versionString() ||
            snapshot->subtitle().isEmpty() || snapshot->subtitle() == current) {
            return std::nullopt;
        }
        return PendingSubtitle{snapshot->subtitle(), snapshot->versionString()};
    }
    return std::nullopt;
}

} // namespace vantora
