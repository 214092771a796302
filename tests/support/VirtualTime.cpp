/*
 * Polls the server's request log every 2 ms from a timer that the owner holds, and cancels the
 * token once.
 */
#include "support/VirtualTime.h"

namespace vantora::test {

void cancelWhenReceived(const FakeHttpServer& server, CancellationToken token, QObject& owner,
                        int count) {
    auto* poll = new QTimer(&owner);
    poll->setInterval(2);
    // The server is held by reference, so it must outlive the polling.
    QObject::connect(poll, &QTimer::timeout, poll, [&server, poll, token, count] {
        if (server.requests().size() >= count) {
            poll->stop();
            token.cancel();
        }
    });
    poll->start();
}

} // namespace vantora::test
