#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "tracking/AppStanding.h"

namespace vantora {

// One day of a watched app's public facts, as the watch check records it or as imported from
// the competitor tracker's earlier snapshots.
struct WatchSnapshot : AppStanding {
    // The day it stands for, "yyyy-MM-dd".
    QString date;
    QString name;
    std::optional<QString> version;
    // The version's release moment as the store gives it (ISO 8601).
    std::optional<QString> versionDate;
    std::optional<QString> releaseNotes;
    std::optional<QString> description;
    // Screenshot addresses in store order; empty when the source has none.
    QStringList screenshots;
    std::optional<QString> price;
    // True on snapshots imported from the competitor tracker.
    std::optional<bool> fromCompetitors;

    // Absent fields are left out; date, name and screenshots are required. fromJson throws
    // DecodingError.
    QJsonObject toJson() const;
    static WatchSnapshot fromJson(const QJsonObject& object);

    // The snapshot to compare the newest one with: going back from the newest, the first dated
    // on or before the day that lies days × 24 hours before the newest one's local midnight;
    // the oldest when none is. Absent for a history of fewer than two.
    static std::optional<WatchSnapshot> comparisonSnapshot(const QList<WatchSnapshot>& history,
                                                           int days);
    // New ratings per week between the comparison snapshot and the newest one.
    static std::optional<double> ratingsPerWeek(const QList<WatchSnapshot>& history, int days);
    // Whole days from one day string to another, at least 1 (also when either does not read).
    static qint64 daysBetween(const QString& from, const QString& to);

    bool operator==(const WatchSnapshot& other) const = default;
};

size_t qHash(const WatchSnapshot& snapshot, size_t seed = 0);

} // namespace vantora
