#pragma once

#include <QStringList>

namespace vantora {

// How the executable was started: with its window, as an assistant's stdio bridge, or to run one
// command on a terminal.
struct LaunchMode {
    enum class Kind { Gui, Mcp, Cli };

    Kind kind = Kind::Gui;
    // For Cli: the command's words, without the program path and without "--cli".
    QStringList words;

    bool operator==(const LaunchMode& other) const = default;
};

// Chooses the mode from the raw process arguments, the program path first. Only the first word
// and the name the program was started by count, so that a link named "vantora" is a command.
LaunchMode launchMode(const QStringList& arguments);

} // namespace vantora
