#pragma once

#include <QString>

namespace vantora {

// Reads every page of every table and index of a store file once, on a connection of its own,
// so that it can run on a worker thread while the program starts. A damaged page shows here
// rather than cutting a table short when it is read later. Counting reads no records, so this
// costs a fraction of reading them.
class PageWalk {
public:
    // Why a page could not be read, as SQLite says it; empty when every page read, or when no
    // file could be opened at the path.
    static QString run(const QString& path);
};

} // namespace vantora
