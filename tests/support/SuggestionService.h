#pragma once

#include <memory>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "support/FakeHttpServer.h"
#include "support/Latch.h"

namespace vantora::test {

// Serves the search-suggestion service on the fake store: each typed prefix gets its list
// (none for an unknown prefix), and prefixes named as failing get HTTP 500. With a latch, each
// request counts it down and is answered only once it is open, so the first requests all arrive
// before any answer can let the reader ask for more.
void serveSuggestions(FakeHttpServer& server, const QHash<QString, QStringList>& lists,
                      const QSet<QString>& failing = {},
                      std::shared_ptr<Latch> answerOnceOpen = {});

// The prefixes the service was asked for, in order.
QStringList askedPrefixes(const FakeHttpServer& server);

} // namespace vantora::test
