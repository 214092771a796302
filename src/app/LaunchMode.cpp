#include "app/LaunchMode.h"

namespace vantora {

LaunchMode LaunchMode::fromArguments(const QStringList& words) {
    if (words.isEmpty()) {
        return {};
    }
    const QStringList rest = words.mid(1);
    if (!rest.isEmpty() && rest.first() == QLatin1String("--mcp")) {
        return {Kind::Bridge, {}};
    }
    if (!rest.isEmpty() && rest.first() == QLatin1String("--cli")) {
        return {Kind::CommandLine, rest.mid(1)};
    }
    // The last path component, taken from raw bytes so a link named "vantora" in any folder
    // starts the command line.
    const QString& path = words.first();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String("vantora")) {
        return {Kind::CommandLine, rest};
    }
    return {};
}

} // namespace vantora
