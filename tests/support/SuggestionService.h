#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "support/FakeHttpServer.h"

namespace vantora::test {

// Serves the search-suggestion service on the fake store: each typed prefix gets its list
// (none for an unknown prefix), and prefixes named as failing get HTTP 500.
void serveSuggestions(FakeHttpServer& server, const QHash<QString, QStringList>& lists,
                      const QSet<QString>& failing = {});

// The prefixes the service was asked for, in order.
QStringList askedPrefixes(const FakeHttpServer& server);

} // namespace vantora::test
