#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "plan/KeywordRow.h"

namespace vantora {

class TrackedApp;

// The searches a run's pool of further searches leaves out: the run's own rows, lower-cased,
// and those the user removed from the app in the storefront.
QSet<QString> poolExclusions(const TrackedApp& app, const QString& storefront,
                             const QList<KeywordRow>& rows);

} // namespace vantora
