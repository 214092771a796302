/*
 * Builds set-up texts around a program path and turns the names of connected clients into one
 * status line. Each text passes the path through the quoting its format needs: one escaper for
 * JSON and TOML, another for the shell. blocks() gathers the texts with their titles and notes.
 * The client names take a separate path, cleaned one by one by clientName() before connectedLine()
 * removes repeats, sorts and joins them.
 */
#include "ui/settings/IntegrationSnippets.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace vantora::IntegrationSnippets {

namespace {

// The result includes its surrounding quotes, so templates must not add their own. For example,
// C:\a becomes "C:\\a".
QString escapedString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

constexpr qsizetype longestClientName = 40;

} // namespace

QString executablePath() {
    const QString path = QCoreApplication::applicationFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty when the file no longer exists at that path; the unresolved
    // path is then used.
    return resolved.isEmpty() ? path : resolved;
}

QString jsonString(const QString& text) {
    return escapedString(text);
}

QString tomlString(const QString& text) {
    // TOML's basic strings take the same escapes as JSON's.
    return escapedString(text);
}

QString shellWord(const QString& text) {
    // Inside double quotes a shell still acts on $, backquote and backslash, and a double quote
    // would end the string. A single quote is plain text there, so it does not force the other
    // form.
    const bool expands = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('"') ||
               c == QLatin1Char('\\');
    });
    if (!expands) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    QString quoted = text;
    // A single-quoted word cannot contain a single quote, so each one closes the word, adds an
    // escaped quote and opens it again: it's $5 becomes 'it'\''s $5'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString jsonConfig(const QString& path) {
    // The %1 stands without quotes because jsonString() brings them.
    return QStringLiteral("{\n  \"mcpServers\": {\n    \"vantora\": {\n      \"command\": %1,\n"
                          "      \"args\": [\"--mcp\"]\n    }\n  }\n}")
        .arg(jsonString(path));
}

QString claudeCodeCommand(const QString& path) {
    // The bare -- ends the client's own options, so the --mcp after the path belongs to the
    // launched program.
    return QStringLiteral("claude mcp add --scope user vantora -- %1 --mcp").arg(shellWord(path));
}

QString tomlConfig(const QString& path) {
    return QStringLiteral("[mcp_servers.vantora]\ncommand = %1\nargs = [\"--mcp\"]")
        .arg(tomlString(path));
}

QString linkCommand(const QString& path) {
    // Through sudo where there is one; where there is none (a root shell in a container) the
    // same line runs ln itself.
    return QStringLiteral("$(command -v sudo) ln -sf %1 /usr/local/bin/vantora")
        .arg(shellWord(path));
}

QList<Block> blocks(const QString& path) {
    // The settings page shows the blocks in this order.
    return {
        {QStringLiteral("Claude Desktop"), jsonConfig(path),
         QStringLiteral("Settings → Developer → Edit Config, add this to "
                        "claude_desktop_config.json, then restart Claude.")},
        {QStringLiteral("Claude Code"), claudeCodeCommand(path),
         QStringLiteral("Run in a terminal, then start a new Claude Code session. It works from "
                        "any folder.")},
        {QStringLiteral("Cursor"), jsonConfig(path),
         QStringLiteral("Settings → MCP → Add new MCP server, or ~/.cursor/mcp.json.")},
        {QStringLiteral("Codex"), tomlConfig(path),
         QStringLiteral("Add this to ~/.codex/config.toml.")},
        {QStringLiteral("Command line (optional)"), linkCommand(path),
         QStringLiteral("Links the vantora command, which prints the same data as JSON: vantora "
                        "apps, vantora plan <app>, vantora export <app>. It never publishes.")},
    };
}

QString clientName(const QString& sent) {
    QString plain;
    for (const QChar c : sent) {
        // Format characters include invisible ones and direction overrides, which could reorder
        // the text around the name. Line breaks and tabs are control characters and go before
        // simplified() could turn them into spaces, so "A", a line break and "B" give "AB".
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            plain += c;
        }
    }
    plain = plain.simplified();
    if (plain.isEmpty()) {
        return QStringLiteral("An AI");
    }
    if (plain.size() > longestClientName) {
        // A name of 41 characters is cut to 39 plus the ellipsis, 40 in all; one of exactly 40
        // stays whole.
        plain = plain.left(longestClientName - 1) + QStringLiteral("…");
    }
    return plain;
}

QString connectedLine(const QMap<int, QString>& clients) {
    QSet<QString> seen;
    QStringList names;
    for (const QString& sent : clients) {
        const QString name = clientName(sent);
        // Compared after cleaning, so names that differ only in dropped characters or beyond the
        // cut appear once.
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    // Orders by code point whatever the locale, so capitals come before small letters: "Zed"
    // precedes "abc".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    QString joined;
    // One name stands alone and two are joined by "and". An empty map would leave only the
    // "Connected: " prefix, so callers check for clients first.
    if (names.size() <= 2) {
        joined = names.join(QStringLiteral(" and "));
    } else {
        joined = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                 QStringLiteral(", and ") + names.last();
    }
    return QStringLiteral("Connected: ") + joined;
}

} // namespace vantora::IntegrationSnippets
