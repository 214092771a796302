#include "assistant/LaunchMode.h"

namespace vantora {

LaunchMode launchMode(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return {};
    }
    const QStringList words = arguments.mid(1);
    if (words.value(0) == QLatin1String("--mcp")) {
        return {LaunchMode::Kind::Mcp, {}};
    }
    if (words.value(0) == QLatin1String("--cli")) {
        return {LaunchMode::Kind::Cli, words.mid(1)};
    }
    // The link's own name, not the file it points to, tells the two apart.
    const QString& program = arguments.first();
    const QString name = program.mid(program.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String("vantora")) {
        return {LaunchMode::Kind::Cli, words};
    }
    return {};
}

} // namespace vantora
