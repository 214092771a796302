/*
 * Raw argument lists, program path first, are run through launchMode, and the kind and words it
 * returns must equal the row's. The choice follows the file name of the first word, matched with
 * case, and then the word straight after it.
 */
#include <gtest/gtest.h>

#include "assistant/LaunchMode.h"

using vantora::LaunchMode;
using Kind = LaunchMode::Kind;

namespace {

struct LaunchCase {
    QStringList words;
    LaunchMode expected;
};

} // namespace

TEST(LaunchModeTest, ChoosesTheUseFromTheRawWords) {
    const QStringList none;
    // An empty list must give Gui. A --cli in second place is dropped from the words kept, so
    // "vantora --cli x" keeps just "x".
    const QList<LaunchCase> cases = {
        {{}, {Kind::Gui, none}},
        {{"/opt/Vantora/Vantora"}, {Kind::Gui, none}},
        {{"/opt/Vantora/Vantora", "--mcp", "x"}, {Kind::Mcp, none}},
        {{"/opt/Vantora/Vantora", "a", "--mcp"}, {Kind::Gui, none}},
        {{"/opt/Vantora/Vantora", "--cli"}, {Kind::Cli, none}},
        {{"/opt/Vantora/Vantora", "--cli", "apps", "--json"}, {Kind::Cli, {"apps", "--json"}}},
        {{"/usr/local/bin/vantora"}, {Kind::Cli, none}},
        {{"vantora", "apps"}, {Kind::Cli, {"apps"}}},
        {{"/usr/local/bin/vantora", "--mcp"}, {Kind::Mcp, none}},
        {{"/usr/local/bin/vantora", "--cli", "x"}, {Kind::Cli, {"x"}}},
        {{"/usr/local/bin/Vantora", "apps"}, {Kind::Gui, none}},
        {{"/usr/local/vantora/Vantora"}, {Kind::Gui, none}},
        {{"/usr/local/bin/vantora2"}, {Kind::Gui, none}},
    };
    for (const LaunchCase& c : cases) {
        const LaunchMode mode = vantora::launchMode(c.words);
        EXPECT_EQ(mode, c.expected) << c.words.join(QLatin1Char(' ')).toStdString();
    }
}
