/*
 * Stores a watched app's snapshot as JSON, reads it back and measures a history of snapshots. The
 * measures expect the history oldest first: comparisonSnapshot() picks the earlier snapshot to set
 * against the newest, and ratingsPerWeek() divides the gain between the two by daysBetween(). Days
 * are strings compared as text, which works while they are written year first at a fixed width.
 */
#include "tracking/WatchSnapshot.h"

#include <algorithm>

#include <QHashFunctions>
#include <QJsonArray>

#include "model/ValueHashing.h"
#include "platform/DayString.h"
#include "platform/JsonDecode.h"
#include "platform/OptionalJsonFields.h"
#include "tracking/CutOffDay.h"

namespace vantora {

// Date, name and screenshots are written even when empty, as fromJson() requires them; the
// optional fields are left out when absent. A new field has to be added to both methods and to
// qHash().
QJsonObject WatchSnapshot::toJson() const {
    QJsonObject object{
        {QStringLiteral("date"), date},
        {QStringLiteral("name"), name},
        {QStringLiteral("screenshots"), QJsonArray::fromStringList(screenshots)},
    };
    insertPresent(object, QStringLiteral("version"), version);
    insertPresent(object, QStringLiteral("versionDate"), versionDate);
    insertPresent(object, QStringLiteral("releaseNotes"), releaseNotes);
    insertPresent(object, QStringLiteral("description"), description);
    insertPresent(object, QStringLiteral("price"), price);
    writeTo(object);
    insertPresent(object, QStringLiteral("fromCompetitors"), fromCompetitors);
    return object;
}

WatchSnapshot WatchSnapshot::fromJson(const QJsonObject& object) {
    // The values go by position, the AppStanding base first and then the members as declared, so
    // this list must keep the order of the declaration.
    WatchSnapshot snapshot{
        AppStanding::fromJson(object),
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("name")),
        optionalString(object, QStringLiteral("version")),
        optionalString(object, QStringLiteral("versionDate")),
        optionalString(object, QStringLiteral("releaseNotes")),
        optionalString(object, QStringLiteral("description")),
        requireStringList(object, QStringLiteral("screenshots")),
        optionalString(object, QStringLiteral("price")),
    };
    snapshot.fromCompetitors = optionalBool(object, QStringLiteral("fromCompetitors"));
    return snapshot;
}

std::optional<WatchSnapshot> WatchSnapshot::comparisonSnapshot(const QList<WatchSnapshot>& history,
                                                               int days) {
    if (history.size() < 2) {
        return std::nullopt;
    }
    const QString cutOff = cutOffDay(history.last().date, days);
    // Walks back from the newest and takes the first snapshot on or before the cut-off. With
    // snapshots on days 1, 5 and 9 and a cut-off on day 6, that is day 5; with none that old, the
    // oldest one serves.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (it->date <= cutOff) {
            return *it;
        }
    }
    return history.first();
}

std::optional<double> WatchSnapshot::ratingsPerWeek(const QList<WatchSnapshot>& history, int days) {
    if (history.isEmpty() || !history.last().ratingCount) {
        return std::nullopt;
    }
    const WatchSnapshot& newest = history.last();
    const std::optional<WatchSnapshot> compared = comparisonSnapshot(history, days);
    // The date test drops a comparison with the newest snapshot itself or another of its day,
    // which would give no span to measure.
    if (!compared || !(compared->date < newest.date) || !compared->ratingCount) {
        return std::nullopt;
    }
    // A gain of 30 over 10 days gives 21 a week. A count that has fallen gives a negative figure.
    const double gained = double(*newest.ratingCount) - double(*compared->ratingCount);
    return gained / double(daysBetween(compared->date, newest.date)) * 7.0;
}

// The result is at least 1, also for equal, reversed or unreadable days, so callers may divide by
// it.
qint64 WatchSnapshot::daysBetween(const QString& from, const QString& to) {
    // Two local midnights lie whole calendar days apart but for a daylight-saving shift of
    // hours, which rounding to whole days takes away, so the calendar says it without a
    // time-zone look-up per snapshot, which cost the Watch page minutes with long histories.
    // The day numbers are read by hand: a date parser per snapshot cost the page's cards a
    // good part of their making.
    const std::optional<qint64> start = dayNumber(QStringView(from));
    const std::optional<qint64> end = dayNumber(QStringView(to));
    if (!start || !end) {
        return 1;
    }
    return std::max<qint64>(1, *end - *start);
}

size_t qHash(const WatchSnapshot& snapshot, size_t seed) {
    seed = qHashMulti(seed, snapshot.date, snapshot.name, snapshot.screenshots);
    seed = ValueHashing::combine(seed, snapshot.version);
    seed = ValueHashing::combine(seed, snapshot.versionDate);
    seed = ValueHashing::combine(seed, snapshot.releaseNotes);
    seed = ValueHashing::combine(seed, snapshot.description);
    seed = ValueHashing::combine(seed, snapshot.price);
    seed = qHash(static_cast<const AppStanding&>(snapshot), seed);
    // Made a number so that absent, false and true enter the hash as three distinct values: none,
    // 0 and 1.
    const std::optional<qint64> fromCompetitors =
        snapshot.fromCompetitors ? std::optional<qint64>(*snapshot.fromCompetitors ? 1 : 0)
                                 : std::nullopt;
    return ValueHashing::combine(seed, fromCompetitors);
}

} // namespace vantora
