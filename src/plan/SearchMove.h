#pragma once

#include <optional>

#include <QString>

#include "plan/Coverage.h"

namespace vantora {

// How one followed search fared across a listing change. Lists tell moves apart by `search`,
// which is unique within one impact.
struct SearchMove {
    // The search's matching key, lower-cased.
    QString search;
    // Its coverage by the fields before and after the change.
    Coverage before = Coverage::none;
    Coverage after = Coverage::none;
    // The rank of the latest check before the change day; absent when there is none or it did
    // not find the app.
    std::optional<qint64> rankBefore;
    // The rank of the newest check, when that check is on or after the change day.
    std::optional<qint64> rankAfter;
    // A check before the change day exists.
    bool trackedBefore = false;
    // The newest check is on or after the change day.
    bool trackedAfter = false;

    const QString& id() const { return search; }

    bool operator==(const SearchMove& other) const = default;
};

// Best rank after the change first, then best rank before it, then the search in plain text
// order. A missing rank sorts after every found one, and a checked search that was not found
// before one that was not checked at all.
bool searchMoveOrder(const SearchMove& a, const SearchMove& b);

} // namespace vantora
