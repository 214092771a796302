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
    // The folder of the files that keep the program to one running copy per user (its lock and
    // hand-over socket), where no rename or removal of the data folder takes them along:
    // "Vantora" in the user's runtime folder (XDG_RUNTIME_DIR). Where that is unset or open to
    // others, "vantora-<user id>/Vantora" in the temporary folder, when it is the user's alone;
    // failing both, the data folder. Each is passed over when it is a link, or too deep for a
    // socket's address. Made, and private to the user, when it is returned.
    static QString runtime();
    // "<home>/.vantora-instance": the file by which every start of the user finds the running
    // copy (InstanceFile). Nothing done to the data or runtime folders, nor a session without a
    // runtime folder, moves it, while a separate home (a test's) has one of its own.
    static QString instanceFile();
};

} // namespace vantora
