#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "scoring/PopularitySignals.h"

namespace vantora {

class AppStoreClient;

// The place of the first suggestion that reads as the search once case, diacritics and
// spacing are folded away; none when no suggestion does.
std::optional<qint64> suggestionIndex(const QStringList& suggestions, const QString& search);

// Types prefixes of the search into the store's suggestions for the storefront, one awaited
// call after another, and records where and how early the search itself shows up, dated with
// the given day. Fails with the first failed call, or CancelledError before a call once the
// token is cancelled. Searches shorter than two characters are answered without any call.
QCoro::Task<PopularitySignals> probeAutocomplete(QString search, QString day,
                                                 AppStoreClient* client, QString storefront,
                                                 CancellationToken token = {});

} // namespace vantora
