/*
 * Checks how the program's start words choose between the window, the bridge and the command line,
 * and which words are passed on. One table pairs each list of words with the expected mode, and a
 * single test walks it.
 */
#include <gtest/gtest.h>

#include "app/LaunchMode.h"

using vantora::LaunchMode;
using Kind = LaunchMode::Kind;

namespace {

struct LaunchCase {
    QStringList words;
    LaunchMode expected;
};

} // namespace

TEST(LaunchModeTest, ChoosesTheUseFromTheWords) {
    const QStringList none;
    // The first word is the program's path, and only its exact, case-sensitive file name counts. A
    // switch matters only directly after it: "--mcp" behind "a" still opens a window. "--cli"
    // itself is not passed on.
    const QList<LaunchCase> cases = {
        {{}, {Kind::Windowed, none}},
        {{"/opt/Vantora/Vantora"}, {Kind::Windowed, none}},
        {{"/opt/Vantora/Vantora", "--mcp", "x"}, {Kind::Bridge, none}},
        {{"/opt/Vantora/Vantora", "a", "--mcp"}, {Kind::Windowed, none}},
        {{"/opt/Vantora/Vantora", "--cli"}, {Kind::CommandLine, none}},
        {{"/opt/Vantora/Vantora", "--cli", "apps", "--json"}, {Kind::CommandLine, {"apps", "--json"}}},
        {{"/usr/local/bin/vantora"}, {Kind::CommandLine, none}},
        {{"vantora", "apps"}, {Kind::CommandLine, {"apps"}}},
        {{"/usr/local/bin/vantora", "--mcp"}, {Kind::Bridge, none}},
        {{"/usr/local/bin/vantora", "--cli", "x"}, {Kind::CommandLine, {"x"}}},
        {{"/usr/local/bin/Vantora", "apps"}, {Kind::Windowed, none}},
        {{"/usr/local/vantora/Vantora"}, {Kind::Windowed, none}},
        {{"/usr/local/bin/vantora2"}, {Kind::Windowed, none}},
    };
    for (const LaunchCase& c : cases) {
        const LaunchMode mode = LaunchMode::fromArguments(c.words);
        EXPECT_EQ(mode, c.expected) << c.words.join(QLatin1Char(' ')).toStdString();
    }
}
