#pragma once

#include <utility>

#include <QHash>
#include <QList>
#include <QString>

#include "appstore/AimAnswer.h"
#include "appstore/SearchTop.h"
#include "model/JSONValue.h"

namespace vantora {

// One top result and its 1-based place among the search's results.
using PositionedEntry = std::pair<int, SearchTop::Entry>;

// A search and some of its top results, in the order given, as the classifier's store-fit
// question reads them.
JSONValue aimState(const QString& searchText, const QString& storefront,
                   const QList<PositionedEntry>& entries);

// The first ten apps, with their places counted from 1, that have no store-fit verdict or one
// older than 60 days before today.
QList<PositionedEntry> entriesToJudge(const QList<SearchTop::Entry>& entries,
                                      const QHash<QString, AimAnswer>& answers,
                                      const QString& today);

} // namespace vantora
