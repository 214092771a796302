#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace vantora::MCPBridge {

// Where the bridge reads requests and writes replies and complaints.
struct Streams {
    int input = 0;
    int output = 1;
    int errors = 2;
};

// Told to the user and, as an error reply, to the assistant when no server answers.
QString notReachableSentence();

// Starts the windowed program when no copy of it runs; empty starts nothing.
using StartApp = std::function<void()>;

// Connects to the server's socket. When the first try fails, asks for the program to be started
// and tries again for up to the given seconds.
std::optional<int> connectToApp(double seconds, const QString& path, const StartApp& startApp = {});
// Writes the text and one newline; a failed write is ignored.
void writeLine(const QString& text, int fd);
// Answers a request line with the not-reachable error; notifications and other lines get none.
void replyUnreachable(const QString& line, int output);

// Relays request lines from input to the running program's MCP socket and its replies to
// output, for assistants that talk MCP over a child process's standard streams. Returns the
// exit code: 0 when the server ended the stream, 1 when it could not be reached.
int runMCPBridge(const Streams& streams, const QString& path, double timeLimitSeconds = 12,
                 const StartApp& startApp = {});

} // namespace vantora::MCPBridge
