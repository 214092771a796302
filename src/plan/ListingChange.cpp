/*
 * Derives dated listing changes from a series of states, moves a change to its release day and
 * picks the latest one. Days are compared as text, which follows the calendar because they are
 * written year, month, day with fixed widths.
 */
#include "plan/ListingChange.h"

#include "platform/TextForms.h"

namespace vantora {

QList<ListingChange>
listingChangesFromSeries(const QString& locale,
                         const QList<std::pair<QString, ListingState>>& series) {
    QList<ListingChange> changes;
    // Starts at the second state, so a series of none or one gives no changes.
    for (qsizetype i = 1; i < series.size(); ++i) {
        const auto& [earlierDay, earlier] = series[i - 1];
        const auto& [laterDay, later] = series[i];
        if (!changedFields(earlier, later).isEmpty()) {
            changes.append(ListingChange{laterDay, locale, earlier, later, false, false});
        }
    }
    return changes;
}

ListingChange markingRelease(const ListingChange& change, const std::optional<QString>& version,
                             const QString& releaseDay) {
    if (!version) {
        return change;
    }
    // An empty version never matches, or two unknown versions would count as the same release. A
    // change seen on the 10th moves back to a release on the 8th; one seen on the 7th stays.
    const QString shipped = TextForms::trimWhitespaceAndNewlines(change.after.version);
    if (shipped.isEmpty() || shipped != TextForms::trimWhitespaceAndNewlines(*version) ||
        TextForms::codePointLess(change.day, releaseDay)) {
        return change;
    }
    ListingChange released = change;
    released.day = releaseDay;
    released.isReleaseDay = true;
    released.writtenByVantora = false;
    return released;
}

std::optional<ListingChange> latestChange(const std::optional<ListingChange>& seen,
                                          const QList<ListingChange>& written) {
    if (written.isEmpty()) {
        return seen;
    }
    const ListingChange* newest = &written.first();
    for (const ListingChange& change : written) {
        // Strictly later only, so the first of several changes written on the same day is kept.
        if (TextForms::codePointLess(newest->day, change.day)) {
            newest = &change;
        }
    }
    if (seen && !TextForms::codePointLess(seen->day, newest->day)) {
        return seen;
    }
    return *newest;
}

} // namespace vantora
