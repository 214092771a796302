#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "plan/ListingState.h"

namespace vantora {

// One change of a locale's title, subtitle or keyword field, dated to the day it took effect.
// Identified by locale and day.
struct ListingChange {
    // Day string "yyyy-MM-dd".
    QString day;
    // The App Store Connect locale whose fields changed.
    QString locale;
    ListingState before;
    ListingState after;
    // Dated to the release of the version that carried it.
    bool isReleaseDay = false;
    // Written to App Store Connect by this program.
    bool writtenByVantora = false;

    QString id() const { return locale + u'|' + day; }

    bool operator==(const ListingChange& other) const = default;
};

// The changes between neighbours of a locale's chronological series of (day, state) pairs, each
// dated to the later day; neighbours that differ only in version make no change.
QList<ListingChange>
listingChangesFromSeries(const QString& locale,
                         const QList<std::pair<QString, ListingState>>& series);

// The change moved to the release day when it shipped in the released version and was seen on
// or after that day; unchanged otherwise.
ListingChange markingRelease(const ListingChange& change, const std::optional<QString>& version,
                             const QString& releaseDay);

// The more recent of the seen change and the newest written one; the seen change wins a tie.
std::optional<ListingChange> latestChange(const std::optional<ListingChange>& seen,
                                          const QList<ListingChange>& written);

} // namespace vantora
