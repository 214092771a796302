#pragma once

#include <QString>

namespace vantora::test {

// Overwrites the pages of the SQLite file at path from the page at `from` (a fraction of the
// file, 0 to 1) to the end with junk, the way a failing disk would; the header page stays.
// Returns false when the file cannot be opened or has too few pages to damage.
bool damageStorePages(const QString& path, double from);

} // namespace vantora::test
