#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantora::test {

// Connects to the socket at the path as another user (nobody) in a child process and sends the
// line. The exit code: 0 when the listener hung up without answering, 12 when it answered,
// 10 or 11 when the child could not become that user or connect. Blocks until the child ends,
// so the listener must be served on another thread or the caller must run it from one.
int peerAsAnotherUser(const QString& path, const QByteArray& line);

// Whether another user (nobody), in a child process, can open the path with the flags (made
// 0600 where they create it); false also when the child could not become that user.
bool openableByAnotherUser(const QString& path, int flags);

// A process of another user (nobody) that listens at the name in the abstract socket namespace,
// accepting no one, until the object goes.
class NameHeldByAnotherUser {
public:
    explicit NameHeldByAnotherUser(const QString& name);
    ~NameHeldByAnotherUser();
    NameHeldByAnotherUser(const NameHeldByAnotherUser&) = delete;
    NameHeldByAnotherUser& operator=(const NameHeldByAnotherUser&) = delete;

    // False when the process could not become that user or take the name.
    bool held() const { return m_held; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_held = false;
};

// The names in the system's abstract socket namespace that sockets of this process are bound to
// and that begin with the prefix, read as any user of the computer can read them: from
// /proc/net/unix, which lists every such name with its socket.
QStringList abstractNamesOfThisProcess(const QString& prefix);

// Why no child of this process can become that user here (not root, or root only inside a
// user namespace that maps no other user); empty when one can. Tests skip with the reason.
QString whyNoOtherUser();

} // namespace vantora::test
