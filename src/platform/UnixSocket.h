#pragma once

#include <optional>
#include <variant>

#include <sys/types.h>

#include <QString>

namespace vantora::UnixSocket {

// Which file a path named when it was looked at, so that it is later recognised or not.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// A listening stream socket and the file it is bound to.
struct Listening {
    int fd = -1;
    FileIdentity file;
};

// The system call that failed and its errno.
struct CallFailure {
    QString call;
    int errorNumber = 0;
};

// Listens at the path with the given backlog, the socket file readable and writable by the
// user alone (0600). A socket file of this user's that nobody listens on (an earlier run's) is
// replaced; a socket still served fails with EADDRINUSE, and anything else at the path (a
// file, a folder, a link) is left alone and fails with EEXIST, so that a mistaken path never
// costs the user a file or another program its socket.
std::variant<Listening, CallFailure> listenAt(const QString& path, int backlog);

// Listens at a name in the system's abstract socket namespace: no file stands for it, so no
// change to any folder moves or removes it, and the system lets it go with the process. A name
// already taken fails with EADDRINUSE. Anyone may take a free name: whoever connects checks
// the holder with peerUser.
std::variant<Listening, CallFailure> listenAtName(const QString& name, int backlog);

// A stream socket connected to the name (see listenAtName), without waiting: -1, with errno
// set, when nobody takes the connection at once.
int connectToName(const QString& name);
// A stream socket connected to the socket file at the path, in the same way.
int connectToPath(const QString& path);

// Removes the path only while it is still the socket file that listenAt made.
void removeIfSame(const QString& path, FileIdentity file);

// True when the peer of a connected socket runs as the same user as this process: the
// program's sockets reach the user's data and act on their behalf.
bool peerIsThisUser(int fd);

// The user the peer of a connected socket runs as; for a connecting socket, the user of the
// process that listens. None when the system does not say.
std::optional<uid_t> peerUser(int fd);

} // namespace vantora::UnixSocket
