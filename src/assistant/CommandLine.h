#pragma once

#include <optional>
#include <variant>

#include <QList>
#include <QString>
#include <QStringList>

#include "assistant/MCPBridge.h"
#include "model/JSONValue.h"

namespace vantora::CommandLine {

// One terminal command and the tool it calls.
struct Command {
    QString word;
    QString tool;
    // "<app>", "[app]" or empty, as the usage shows it.
    QString argument;
    QString description;
};

// The thirteen commands in the order the usage lists them. None of them writes or publishes.
const QList<Command>& commandTable();

// Printed for no command, "help", "--help" and an unknown command; no newline after the last line.
QString usageText();

// The "tools/call" request of a command, or the text to print instead.
std::variant<JSONValue, QString> parseCommand(const QStringList& words);

// Keeps the first reply line that reads as JSON, then shuts the socket so that reading ends.
void keepFirstReply(const QString& line, std::optional<JSONValue>& answer, int socket);

// Runs one command against the program's MCP socket and prints the tool's text. Returns the exit
// code: 0 done, 1 not reachable or refused, 2 unknown command.
int runCommand(const QStringList& words, const MCPBridge::Streams& streams, const QString& path,
               double timeLimitSeconds = 8, const MCPBridge::StartApp& startApp = {});

} // namespace vantora::CommandLine
