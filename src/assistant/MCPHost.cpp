/*
 * Connects the socket listener to the MCP server and publishes the result as observable state. A
 * line from a connection passes through answerForHost() to handleLine(), which notes the client's
 * name and hands the line to the server. The running flag, the error and the client map change
 * only through setState(), which notifies observers when one of them differs. applySetting()
 * chooses between start() and stop(), while enabledIn() reads the same key from a file without
 * needing a host.
 */
#include "assistant/MCPHost.h"

#include <exception>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

#include "assistant/MCPQuickAnswer.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocketListener.h"
#include "model/JSONValue.h"

namespace vantora {

namespace {

// The listener outlives nothing it must not: a host that has gone answers nothing.
QCoro::Task<std::optional<QByteArray>> answerForHost(QPointer<MCPHost> host, int connection,
                                                     QString line) {
    if (!host) {
        co_return std::nullopt;
    }
    co_return co_await host->handleLine(connection, std::move(line));
}

// The client's name from an "initialize" request line, when the line is one.
std::optional<std::optional<QString>> initializingClientName(const QString& line) {
    // A method named "initialize" is spelled out in the line or written with escapes; every
    // other line, nearly all of them, is spared a second parse here.
    if (!line.contains(QLatin1String("initialize")) && !line.contains(u'\\')) {
        return std::nullopt;
    }
    JSONValue request;
    try {
        request = JSONValue::fromJson(line.toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const JSONValue::Object& members = request.asObject();
    const JSONValue method = members.value(QStringLiteral("method"));
    // The word may stand elsewhere in the line, such as in a tool's argument, so only the parsed
    // method decides.
    if (!method.isString() || method.asString() != QLatin1String("initialize")) {
        return std::nullopt;
    }
    const JSONValue name = members.value(QStringLiteral("params"))
                               .asObject()
                               .value(QStringLiteral("clientInfo"))
                               .asObject()
                               .value(QStringLiteral("name"));
    if (!name.isString()) {
        // An empty name inside a filled result: the line is still an "initialize" request, and the
        // client is listed under the fallback name. A bare nullopt here would mean that it is no
        // such request.
        return std::optional<QString>();
    }
    return std::optional<QString>(name.asString());
}

} // namespace

MCPHost::MCPHost(MCPServer& server, UserDefaults defaults, QObject* parent)
    : Observable(parent)
    , m_server(server)
    , m_defaults(std::move(defaults)) {}

MCPHost::~MCPHost() {
    // The listener is shared, so releasing m_listener alone need not end it; it is stopped
    // explicitly.
    if (m_listener) {
        m_listener->stop();
    }
}

void MCPHost::start() {
    // m_listener is set only after a successful start, so a repeated call does nothing while
    // running, yet a failed start can be tried again.
    if (m_listener) {
        return;
    }
    // The callbacks hold this guarded pointer instead of `this`, because the listener may call
    // them after the host is destroyed.
    const QPointer<MCPHost> self(this);
    auto listener = MCPSocketListener::create(
        socketPath(),
        [self](int connection, QString line) {
            return answerForHost(self, connection, std::move(line));
        },
        [self](int connection) {
            if (self) {
                self->connectionClosed(connection);
            }
        });
    // Set before start(), so that it is in place for the first line. The lambda holds the
    // quick-answer object and no pointer to the host.
    listener->setQuickAnswer(
        [quick = m_server.quickAnswer()](QByteArrayView line) { return quick->answer(line); });
    try {
        listener->start();
    } catch (const std::exception& failure) {
        // The new listener is dropped on return and m_listener stays null; the exception's text
        // becomes the error shown.
        setState(false, QString::fromUtf8(failure.what()), m_clients);
        return;
    }
    m_listener = std::move(listener);
    setState(true, std::nullopt, m_clients);
}

void MCPHost::stop() {
    if (m_listener) {
        m_listener->stop();
    }
    m_listener.reset();
    // The error is kept, so the reason for a failed start survives switching off. With the clients
    // cleared, a closing reported later finds no entry and changes nothing.
    setState(false, m_error, {});
}

void MCPHost::applySetting() {
    // Applying an unchanged setting is harmless, but after a failed start it makes a new attempt.
    if (m_defaults.boolean(QString::fromLatin1(enabledKey)).value_or(false)) {
        start();
    } else {
        stop();
    }
}

std::optional<bool> MCPHost::enabledIn(const QString& settingsFile) {
    const QFileInfo file(settingsFile);
    if (!file.exists()) {
        return false;
    }
    // A pipe in the file's place would hold the reader until a writer came.
    if (!file.isFile()) {
        return std::nullopt;
    }
    const QSettings settings(settingsFile, QSettings::IniFormat);
    return settings.value(QString::fromLatin1(enabledKey), false).toBool();
}

QCoro::Task<std::optional<QByteArray>> MCPHost::handleLine(int connection, QString line) {
    // Recorded before the server sees the line, so the client is listed whatever the server
    // replies. A second "initialize" on the same connection replaces the name.
    if (const auto name = initializingClientName(line)) {
        // A copy is edited because setState() compares against m_clients; a change made in place
        // would look like no change and notify nobody.
        QMap<int, QString> clients = m_clients;
        clients.insert(connection, clientDisplayName(*name));
        setState(m_isRunning, m_error, std::move(clients));
    }
    // Only the server is touched after this point: the host may be gone when it answers.
    MCPServer& server = m_server;
    co_return co_await server.handle(std::move(line));
}

QString MCPHost::socketPath() {
    return QDir::homePath() + QStringLiteral("/mcp.sock");
}

QString MCPHost::clientDisplayName(const std::optional<QString>& name) {
    if (!name || name->isEmpty()) {
        return QStringLiteral("An AI");
    }
    static const QMap<QString, QString> knownNames = {
        {QStringLiteral("claude-code"), QStringLiteral("Claude Code")},
        {QStringLiteral("claude-ai"), QStringLiteral("Claude Desktop")},
        {QStringLiteral("cursor-vscode"), QStringLiteral("Cursor")},
        {QStringLiteral("codex-mcp-client"), QStringLiteral("Codex")},
        {QStringLiteral("visual-studio-code"), QStringLiteral("VS Code")},
    };
    // Only the lookup ignores case: an unlisted "MyTool" is shown exactly as sent.
    return knownNames.value(name->toLower(), *name);
}

void MCPHost::connectionClosed(int connection) {
    // Connections that never sent "initialize" have no entry.
    if (!m_clients.contains(connection)) {
        return;
    }
    QMap<int, QString> clients = m_clients;
    clients.remove(connection);
    setState(m_isRunning, m_error, std::move(clients));
}

void MCPHost::setState(bool isRunning, std::optional<QString> error, QMap<int, QString> clients) {
    if (isRunning == m_isRunning && error == m_error && clients == m_clients) {
        return;
    }
    m_isRunning = isRunning;
    m_error = std::move(error);
    m_clients = std::move(clients);
    // Comes last, so observers that read the getters find all three new values together.
    notifyChanged();
}

} // namespace vantora
