#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace vantora {

// The set-up texts the Integrations tab offers for copying, each carrying the program's path.
// A path is escaped for the format it lands in, so an odd folder name can neither break the
// JSON or TOML nor run anything in a shell the user pastes into.
namespace IntegrationSnippets {

struct Block {
    QString title;
    QString snippet;
    QString note;
};

// The path of the running program, links resolved.
QString executablePath();

QString jsonString(const QString& text);
QString tomlString(const QString& text);
// Double quotes as written, or single quotes when the path holds a character a shell expands
// inside double quotes.
QString shellWord(const QString& text);

QString jsonConfig(const QString& path);
QString claudeCodeCommand(const QString& path);
QString tomlConfig(const QString& path);
QString linkCommand(const QString& path);
QList<Block> blocks(const QString& path);

// A connected assistant's name as sent by a local process: control characters dropped,
// surrounding space trimmed, long names shortened.
QString clientName(const QString& sent);
// "Connected: A, B, and C" from the connections' names, each name once, in text order.
QString connectedLine(const QMap<int, QString>& clients);

} // namespace IntegrationSnippets

} // namespace vantora
