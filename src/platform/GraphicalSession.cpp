#include "platform/GraphicalSession.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

namespace vantora::GraphicalSession {

namespace {

// How long a display on another host (an SSH forwarding, a remote X server) may take to accept.
constexpr int remoteConnectMilliseconds = 2000;

// A connection to a stream socket at the address, if it is accepted within the time.
HeldConnection connectWithin(const sockaddr* address, socklen_t length, int family,
                             int milliseconds) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return {};
    }
    bool connected = ::connect(fd, address, length) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::poll(&waiting, 1, milliseconds) == 1 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
        ::close(fd);
        return {};
    }
    return HeldConnection(fd);
}

// A Unix socket by path; a name starting with '\0' is in the abstract namespace.
HeldConnection connectLocal(const QByteArray& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) {
        return {};
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()) +
                                  (name.startsWith('\0') ? 0 : 1));
    return connectWithin(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX, 0);
}

// The first connection made: the first place's, else the second's, asked only then.
template <typename Second>
HeldConnection either(HeldConnection first, Second second) {
    return first.held() ? std::move(first) : second();
}

HeldConnection connectTcp(const QByteArray& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0) {
        return {};
    }
    HeldConnection reached;
    for (const addrinfo* each = found; each && !reached.held(); each = each->ai_next) {
        reached = connectWithin(each->ai_addr, each->ai_addrlen, each->ai_family,
                                remoteConnectMilliseconds);
    }
    ::freeaddrinfo(found);
    return reached;
}

// An X display named as "[host]:number[.screen]" (the host may be "unix", a name, an address
// or "[v6 address]"): its server accepts connections, on this machine at its socket (in the
// abstract namespace or in /tmp/.X11-unix), elsewhere at TCP port 6000 + number.
HeldConnection connectToX(const QString& display) {
    static const QRegularExpression form(
        QStringLiteral("^(?:(?:tcp|unix|local)/)?(.*):(\\d{1,4})(?:\\.\\d+)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = form.match(display);
    if (!match.hasMatch()) {
        return {};
    }
    QString host = match.captured(1);
    const int number = match.captured(2).toInt();
    if (host.startsWith(QLatin1Char('/'))) {
        // A socket path given whole, as some desktops hand out.
        return either(connectLocal(QFile::encodeName(host + QLatin1Char(':') + match.captured(2))),
                      [&host] { return connectLocal(QFile::encodeName(host)); });
    }
    if (host.isEmpty() || host == QLatin1String("unix")) {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        return either(connectLocal('\0' + path), [&path] { return connectLocal(path); });
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    return connectTcp(host.toUtf8(), 6000 + number);
}

// A Wayland compositor at WAYLAND_DISPLAY (a name in the runtime folder or a whole path), or
// at its usual name there when none is set.
HeldConnection connectToWayland() {
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        name = QStringLiteral("wayland-0");
    }
    if (!name.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return {};
        }
        name = runtime + QLatin1Char('/') + name;
    }
    return connectLocal(QFile::encodeName(name));
}

HeldConnection connectToDisplay() {
    const QString display = qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? HeldConnection() : connectToX(display);
}

// The platform named for Qt, by argument or environment; none when Qt is left to choose.
std::optional<QString> chosenPlatform(const QStringList& arguments) {
    for (const QString& flag : {QStringLiteral("-platform"), QStringLiteral("--platform")}) {
        const qsizetype at = arguments.indexOf(flag);
        if (at >= 0) {
            return arguments.value(at + 1);
        }
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    return std::nullopt;
}

} // namespace

std::optional<HeldConnection> reach(const QStringList& arguments) {
    if (const std::optional<QString> platform = chosenPlatform(arguments)) {
        // Qt tries the platforms of a list in turn. A display server named outright is looked
        // for; any other platform (offscreen, a VNC server, a frame buffer) is the user's to know.
        for (const QString& each : platform->split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const bool x = each.startsWith(QLatin1String("xcb"));
            if (!x && !each.startsWith(QLatin1String("wayland"))) {
                return HeldConnection();
            }
            if (HeldConnection held = x ? connectToDisplay() : connectToWayland(); held.held()) {
                return held;
            }
        }
        return std::nullopt;
    }
    // A variable alone may name a display long gone (a stale terminal, an SSH session): only a
    // server that accepts a connection counts.
    HeldConnection held = either(connectToWayland(), [] { return connectToDisplay(); });
    return held.held() ? std::optional(std::move(held)) : std::nullopt;
}

QString missingSentence() {
    return QStringLiteral("Vantora could not start: no graphical session was found. Start it "
                          "inside your desktop session.");
}

} // namespace vantora::GraphicalSession
