#pragma once

#include <QByteArray>
#include <QString>

namespace vantora::test {

// Connects to the socket at the path as another user (nobody) in a child process and sends the
// line. The exit code: 0 when the listener hung up without answering, 12 when it answered,
// 10 or 11 when the child could not become that user or connect. Blocks until the child ends,
// so the listener must be served on another thread or the caller must run it from one.
int peerAsAnotherUser(const QString& path, const QByteArray& line);

// Why no child of this process can become that user here (not root, or root only inside a
// user namespace that maps no other user); empty when one can. Tests skip with the reason.
QString whyNoOtherUser();

} // namespace vantora::test
