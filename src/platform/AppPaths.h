#pragma once

#include <QString>

namespace vantora {

// Where the program keeps its own files; every path is worked out afresh from the environment,
// so a test that points HOME or XDG_DATA_HOME elsewhere sees its own folders.
class AppPaths {
public:
    // The per-user data folder: the generic data location followed by "/Vantora".
    static QString applicationSupport();
    // A path below applicationSupport(), given as a relative path such as "cache".
    static QString inApplicationSupport(const QString& relativePath);
    // The per-user cache folder: the generic cache location (XDG_CACHE_HOME) followed by
    // "/Vantora". What is kept there can be fetched again.
    static QString cache();
};

} // namespace vantora
