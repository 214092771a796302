#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

#include "platform/ProgramLauncher.h"

namespace vantora::MCPBridge {

// Where the bridge reads requests and writes replies and complaints.
struct Streams {
    int input = 0;
    int output = 1;
    int errors = 2;
};

// Told to the user and, as an error reply, to the assistant when no server answers.
QString notReachableSentence();

// Starts the windowed program when no copy of it runs; empty starts nothing. What it returns
// tells, while the socket is awaited, when the started program will never answer.
using StartApp = std::function<ProgramLauncher::Watch()>;

// The program's own start: the windowed program started in the background when no copy of it
// runs (one holds the instance file, or the start lock in any of `folders`). A copy that runs is
// left alone. When the settings file turns the MCP server off (as it is on a first install),
// the not-reachable sentence is told at once and nothing is started: a copy, running or
// started, holds to that setting until the user turns the server on.
StartApp startUnlessRunning(QString instanceFile, QStringList folders, QString settingsFile);

// Connects to the server's socket. When the first try fails, asks for the program to be started
// and tries again for up to the given seconds. Returns the connected descriptor, or the sentence
// to tell: the not-reachable one, or why the started program cannot answer.
std::variant<int, QString> connectToApp(double seconds, const QString& path,
                                        const StartApp& startApp = {});
// Writes the text and one newline; a failed write is ignored.
void writeLine(const QString& text, int fd);
// Answers a request line with the not-reachable error, carrying the given sentence;
// notifications and other lines get none.
void replyUnreachable(const QString& line, int output,
                      const QString& sentence = notReachableSentence());

// Relays request lines from input to the running program's MCP socket and its replies to
// output, for assistants that talk MCP over a child process's standard streams. Returns the
// exit code: 0 when the server ended the stream, 1 when it could not be reached.
int runMCPBridge(const Streams& streams, const QString& path, double timeLimitSeconds = 12,
                 const StartApp& startApp = {});

} // namespace vantora::MCPBridge
