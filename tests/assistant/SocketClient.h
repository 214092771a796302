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
template<typename Work>
auto whileServing(Work work) -> decltype(work()) {
    auto result = std::async(std::launch::async, std::move(work));
    QDeadlineTimer deadline(10000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the client did not finish";
            result.wait();
        }
    }
    return result.get();
}

// Spins the event loop until the condition holds or a few seconds pass.
template<typename Condition>
bool eventually(Condition condition) {
    QDeadlineTimer deadline(5000);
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
