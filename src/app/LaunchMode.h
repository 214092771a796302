#pragma once

#include <QStringList>

namespace vantora {

// How one start of the executable is to be used, decided from its argument words alone before
// anything else of the program runs.
struct LaunchMode {
    enum class Kind {
        Windowed,
        Bridge,
        CommandLine,
    };

    Kind kind = Kind::Windowed;
    // The words the command line parses; empty for the other kinds.
    QStringList words;

    bool operator==(const LaunchMode&) const = default;

    // words are all process arguments, the first being the path the executable was started by.
    static LaunchMode fromArguments(const QStringList& words);
};

} // namespace vantora
