#pragma once

#include <chrono>
#include <future>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "model/JSONValue.h"

namespace vantora::test {

// Runs blocking client work on another thread while the main thread keeps answering requests.
// The main thread serves until the work ends, even past the deadline: blocking it then would
// leave the client waiting on a host that no longer answers, a hang instead of a failure.
template<typename Work>
auto whileServing(Work work) -> decltype(work()) {
    auto result = std::async(std::launch::async, std::move(work));
    // Generous, because a client that starts a sanitised program on a loaded machine is slow.
    QDeadlineTimer deadline(60000);
    bool reported = false;
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!reported && deadline.hasExpired()) {
            ADD_FAILURE() << "the client did not finish";
            reported = true;
        }
    }
    return result.get();
}

// Spins the event loop until the condition holds, or gives up after half a minute.
template<typename Condition>
bool eventually(Condition condition) {
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Reads until the given number of newlines arrived or the stream ended.
QByteArray readReplyLines(int fd, int lines);
// Reads until the stream ends.
QByteArray readToEnd(int fd);

// The "tools/call" request line for a tool with its arguments.
QByteArray toolCallLine(const QString& tool, const JSONValue& arguments);
// Sends one line to the running host's socket and returns its one reply line; blocks, so run it
// off the main thread.
QByteArray askHost(const QByteArray& line);

} // namespace vantora::test
