#pragma once

#include <cstddef>
#include <memory>

#include <QByteArray>
#include <QList>

#include "model/SerpEntry.h"

namespace vantora {

// A search's top results as a keyword row carries them: given as entries, or kept as the stored
// column and decoded the first time they are read. A run of thousands shows the top results of
// the few rows on screen, so the rest are never decoded on the way to the first screen. Copies
// share one decoding, made once whichever thread reads first.
class SerpList {
public:
    SerpList() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a row's results are often written as a list.
    SerpList(QList<SerpEntry> entries);

    // The results of a stored column, read as the stored result reads them (a column that does
    // not read gives none).
    static SerpList stored(QByteArray json);

    const QList<SerpEntry>& entries() const;

    // Two lists of one stored column are equal without decoding it.
    bool operator==(const SerpList& other) const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

size_t qHash(const SerpList& list, size_t seed = 0);

} // namespace vantora
