/*
 * Runs one command typed in a terminal by sending a single tool call to the running app over a
 * socket and printing the reply. The command table drives both the help text and the parsing,
 * which yields either a request to send or a text to print. A request then goes through
 * connecting, writing one line, and reading until the first reply closes the exchange. The exit
 * code is 0 for success or requested help, 2 for an unknown command and 1 for any failure after
 * that.
 */
#include "assistant/CommandLine.h"

#include <charconv>
#include <cstdint>

#include <sys/socket.h>
#include <unistd.h>

#include "assistant/MCPSocket.h"
#include "platform/Error.h"
#include "platform/TextForms.h"

namespace vantora::CommandLine {

namespace {

// Where every command's description starts, counted from 0.
constexpr qsizetype descriptionColumn = 28;

// "days" and "limit" become numbers only when the whole word is a 64-bit decimal integer.
std::optional<qint64> wholeNumber(const QString& text) {
    // std::from_chars takes a minus sign but no plus, so one leading plus is removed first: "+7"
    // gives 7. The check after it refuses "+-7", which would otherwise pass as -7.
    QByteArray bytes = text.toUtf8();
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        if (bytes.startsWith('-')) {
            return std::nullopt;
        }
    }
    if (bytes.isEmpty() || (bytes.startsWith('-') && bytes.size() == 1)) {
        return std::nullopt;
    }
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Parsing has to reach the end of the word, so "7d" is refused although it starts with a
    // number; a value beyond 64 bits is refused through the error code.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return qint64(value);
}

// Turns "Notes --days 7" into app "Notes" and days 7. A flag takes the next word whatever it looks
// like, and a word standing alone becomes the app, the last one winning when there are several.
JSONValue argumentObject(const QStringList& words) {
    JSONValue::Object arguments;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString& word = words.at(index);
        if (word.startsWith(QLatin1String("--")) && index + 1 < words.size()) {
            const QString key = word.mid(2);
            const QString& value = words.at(++index);
            const bool numeric = key == QLatin1String("days") || key == QLatin1String("limit");
            // A word that is no whole number is passed on as text, so "--days week" reaches the
            // tool as typed instead of being dropped.
            const std::optional<qint64> number = numeric ? wholeNumber(value) : std::nullopt;
            arguments.insert(key, number ? JSONValue(*number) : JSONValue(value));
        } else {
            arguments.insert(QStringLiteral("app"), word);
        }
    }
    return arguments;
}

JSONValue member(const JSONValue& value, const char* key) {
    return value.asObject().value(QString::fromLatin1(key));
}

// result → content → first element → text, or empty at the first step of another kind.
QString resultText(const JSONValue& answer) {
    const JSONValue result = member(answer, "result");
    const JSONValue content = member(result, "content");
    // The emptiness test must come before first() below, which needs at least one element.
    if (!result.isObject() || !content.isArray() || content.asArray().isEmpty()) {
        return {};
    }
    const JSONValue text = member(content.asArray().first(), "text");
    return text.isString() ? text.asString() : QString();
}

// Tool text and error messages come from the program's data, which came from outside; on a
// terminal their control characters could move the cursor or send the terminal commands.
// Piped or redirected, the text goes out as it is.
void printLine(const QString& text, int fd) {
    MCPBridge::writeLine(::isatty(fd) == 1 ? TextForms::forTerminal(text) : text, fd);
}

} // namespace

// Each row holds the typed word, the tool it calls, the argument shown in the help and the
// description. A new row is enough for a command to be both parsed and listed, provided the app
// has a tool of that name.
const QList<Command>& commandTable() {
    static const QList<Command> table = {
        {"apps", "list_apps", "", "the apps in Vantora"},
        {"keywords", "keywords", "<app>",
         "judged keywords with Fit, popularity, difficulty and chance"},
        {"plan", "get_plan", "<app>", "the Plan (same JSON as Export JSON)"},
        {"export", "export_plan", "<app>", "the Plan as JSON, to save"},
        {"rankings", "keyword_rankings", "<app>", "rank history per search"},
        {"performance", "performance", "<app>", "impressions, downloads, conversion"},
        {"revenue", "revenue", "<app>", "proceeds and subscriptions"},
        {"impact", "change_impact", "<app>", "results of the last listing change"},
        {"competitors", "competitors", "<app>", "competitors and their chart positions"},
        {"context", "get_metadata_context", "<app>", "metadata context for an AI"},
        {"drafts", "list_drafts", "[app]", "pending drafts"},
        {"history", "get_publish_history", "[app]", "writes to App Store Connect"},
        {"validate", "validate_metadata", "",
         "check --name, --subtitle and --keywords against the rules"},
    };
    return table;
}

QString usageText() {
    QStringList lines = {
        QStringLiteral("usage: vantora <command> [app] [--storefront us] [--locale pt-BR] "
                       "[--days 7] [--limit 20] [--name \u2026] [--subtitle \u2026] "
                       "[--keywords \u2026]"),
        QString(),
        QStringLiteral("commands:"),
    };
    for (const Command& command : commandTable()) {
        QString head = QStringLiteral("  ") + command.word;
        if (!command.argument.isEmpty()) {
            head += QLatin1Char(' ') + command.argument;
        }
        // "  keywords <app>" is 16 characters and gets 12 spaces to reach the description column.
        // Padding never shortens, so a head of 28 characters or more would run straight into its
        // description.
        lines.append(head.leftJustified(descriptionColumn, QLatin1Char(' ')) + command.description);
    }
    lines.append(QString());
    lines.append(QStringLiteral("Talks to the running Vantora app; turn on Settings \u2192 "
                                "Integrations \u2192 MCP server first. It never publishes."));
    return lines.join(QLatin1Char('\n'));
}

// A JSONValue result is a request to send; a QString is text to print without contacting the app.
// The request id can stay 1 because each run sends just one request.
std::variant<JSONValue, QString> parseCommand(const QStringList& words) {
    if (words.isEmpty() || words.first() == QLatin1String("help") ||
        words.first() == QLatin1String("--help")) {
        return usageText();
    }
    const QString& word = words.first();
    for (const Command& command : commandTable()) {
        if (command.word == word) {
            return JSONValue::object(
                {{"jsonrpc", "2.0"},
                 {"id", 1},
                 {"method", "tools/call"},
                 {"params", JSONValue::object({{"name", command.tool},
                                               {"arguments", argumentObject(words.mid(1))}})}});
        }
    }
    return QStringLiteral("Unknown command ") + word + QStringLiteral(".\n\n") + usageText();
}

// Shutting down both directions ends the reading loop that called this, which would otherwise wait
// for the app to close the connection. Lines already received may still come through afterwards,
// and the test on the answer keeps them from replacing the first parsed reply.
void keepFirstReply(const QString& line, std::optional<JSONValue>& answer, int socket) {
    if (!answer) {
        try {
            answer = JSONValue::fromJson(line.toUtf8());
        } catch (const Error&) {
            // A line that is not JSON is no answer; the command ends without one.
        }
    }
    ::shutdown(socket, SHUT_RDWR);
}

int runCommand(const QStringList& words, const MCPBridge::Streams& streams, const QString& path,
               double timeLimitSeconds, const MCPBridge::StartApp& startApp) {
    const std::variant<JSONValue, QString> parsed = parseCommand(words);
    if (const QString* text = std::get_if<QString>(&parsed)) {
        printLine(*text, streams.output);
        // Both help and an unknown command arrive as text, so the words are tested again to tell
        // them apart for the exit code.
        const bool asked = words.isEmpty() || words.first() == QLatin1String("help") ||
                           words.first() == QLatin1String("--help");
        return asked ? 0 : 2;
    }
    const std::variant<int, QString> connected =
        MCPBridge::connectToApp(timeLimitSeconds, path, startApp);
    if (const QString* sentence = std::get_if<QString>(&connected)) {
        printLine(*sentence, streams.errors);
        return 1;
    }
    const int* fd = std::get_if<int>(&connected);
    JsonWriter::Options options;
    options.escapeSlashes = true;
    // The newline ends the message, since the two sides exchange one message per line. From here
    // on, each way out closes the socket, which this function owns once connected.
    if (!MCPSocket::writeAll(std::get<JSONValue>(parsed).toJson(options) + '\n', *fd)) {
        ::close(*fd);
        return 1;
    }
    std::optional<JSONValue> answer;
    // Blocks until the callback shuts the socket down after a line, or the connection ends without
    // one and leaves the answer unset.
    MCPSocket::readLines(*fd, [&](const QString& line) { keepFirstReply(line, answer, *fd); });
    ::close(*fd);
    if (!answer) {
        return 1;
    }
    // A protocol error carries its message outside "result", so it is looked for first and printed
    // to the error stream.
    const JSONValue error = member(*answer, "error");
    if (error.isObject() && member(error, "message").isString()) {
        printLine(member(error, "message").asString(), streams.errors);
        return 1;
    }
    printLine(resultText(*answer), streams.output);
    // A tool that fails still answers with ordinary text, which has gone to the output stream by
    // now; only the exit code marks the failure. A missing or non-boolean flag counts as success.
    const JSONValue isError = member(member(*answer, "result"), "isError");
    return isError.isBool() && isError.asBool() ? 1 : 0;
}

} // namespace vantora::CommandLine
