#include "platform/SingleInstance.h"

#include <cerrno>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace vantora {

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_lock(m_folder + QStringLiteral("/Vantora.lock")) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/Vantora.socket");
}

bool SingleInstance::claim() {
    QDir().mkpath(m_folder);
    if (!m_lock.tryLock(0)) {
        return false;
    }
    // Holding the lock, any socket file left is from a copy that died.
    QLocalServer::removeServer(socketPath());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        // Still the only copy; later starts just cannot hand over and open on their own.
        m_server.reset();
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    if (socket->bytesAvailable() > maximumRequestBytes) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine()) {
        return;
    }
    const QByteArray line = socket->readLine(maximumRequestBytes).trimmed();
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isArray()) {
        socket->abort();
        return;
    }
    QStringList request;
    for (const QJsonValue& word : document.array()) {
        if (!word.isString()) {
            socket->abort();
            return;
        }
        request.append(word.toString());
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    emit requestReceived(request);
}

bool SingleInstance::handOver(const QStringList& request, int timeoutMilliseconds) const {
    QLocalSocket socket;
    // The first copy may hold the lock but not listen yet (two starts in quick succession), so
    // a refused connection is tried again until the time is up.
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(timeoutMilliseconds)) {
            break;
        }
        if (elapsed.elapsed() >= timeoutMilliseconds) {
            return false;
        }
        QThread::msleep(100);
    }
    QByteArray line = QJsonDocument(QJsonArray::fromStringList(request)).toJson(QJsonDocument::Compact);
    line.append('\n');
    if (line.size() > maximumRequestBytes) {
        return false;
    }
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMilliseconds)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMilliseconds)) {
            return false;
        }
    }
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::isRunning(const QString& folder) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(folder + QStringLiteral("/Vantora.lock")).getLockInfo(&pid, &host, &application) ||
        pid <= 0) {
        return false;
    }
    // The lock of a copy that died stays behind; only a live holder counts.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace vantora
