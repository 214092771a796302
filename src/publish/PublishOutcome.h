#pragma once

#include <QStringList>

#include "connect/PublishLogEntry.h"

namespace vantora {

// What one write through the publish center came to: the logged entry, whether the draft it
// came from is now marked published, and the records that could not be saved.
struct PublishOutcome {
    PublishLogEntry entry;
    bool draftMarkedPublished = false;
    // One sentence per record that stayed in memory because its file could not be written.
    QStringList saveFailures;

    // Every locale the write handled was written, there was at least one, and nothing failed as
    // a whole. A write that wrote nothing is never a success.
    bool succeeded() const;
    // At least one locale was written, a partial write included.
    bool wroteAny() const;
};

} // namespace vantora
