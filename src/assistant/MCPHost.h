#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>

#include <qcorotask.h>

#include "platform/Observable.h"
#include "platform/UserDefaults.h"

namespace vantora {

class MCPServer;
class MCPSocketListener;

// Switches the MCP socket on and off and tells the screens whether it runs, why it could not
// start and which assistants are connected. Main thread only.
class MCPHost : public Observable {
    Q_OBJECT

public:
    static constexpr const char* enabledKey = "mcp.enabled";

    // The server must outlive the host.
    MCPHost(MCPServer& server, UserDefaults defaults, QObject* parent = nullptr);
    ~MCPHost() override;

    bool isRunning() const { return m_isRunning; }
    // Why the last start failed; empty after a successful one.
    const std::optional<QString>& error() const { return m_error; }
    // Connected assistants that said "initialize", by connection number, with their shown names.
    const QMap<int, QString>& clients() const { return m_clients; }

    void start();
    void stop();
    // Starts or stops by the mcp.enabled setting (absent counts as off).
    void applySetting();
    // Whether the settings file, as a copy of the program now reads it, turns the server on;
    // none when the file is there but no plain file, so nothing can be told. Reads without
    // writing, locking or waiting, for a process that is not the program.
    static std::optional<bool> enabledIn(const QString& settingsFile);

    // Records the assistant's name from "initialize", then lets the server answer.
    QCoro::Task<std::optional<QByteArray>> handleLine(int connection, QString line);

    // "mcp.sock" in the home folder.
    static QString socketPath();
    // The name shown for the client name an assistant sends.
    static QString clientDisplayName(const std::optional<QString>& name);


private:
    void connectionClosed(int connection);
    void setState(bool isRunning, std::optional<QString> error, QMap<int, QString> clients);

    MCPServer& m_server;
    UserDefaults m_defaults;
    bool m_isRunning = false;
    std::optional<QString> m_error;
    QMap<int, QString> m_clients;
    std::shared_ptr<MCPSocketListener> m_listener;
};

} // namespace vantora
