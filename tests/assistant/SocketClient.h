#pragma once

#include <chrono>
#include <future>

#include <QByteArray>

#include <gtest/gtest.h>

#include "model/JSONValue.h"
#include "support/WaitUntil.h"

namespace vantora::test {

// Runs blocking client work on another thread while the main thread keeps answering requests,
// for as long as the work runs: a client that waits for an answer is never left without the
// thread that gives it, however slow a loaded machine makes it.
template<typename Work>
auto whileServing(Work work) -> decltype(work()) {
    auto result = std::async(std::launch::async, std::move(work));
    const auto finished = [&] {
        return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    };
    if (!waitUntil(finished)) {
        ADD_FAILURE() << "the client did not finish";
        while (!waitUntil(finished)) {
        }
    }
    return result.get();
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
