#pragma once

#include <functional>

#include <QByteArray>

#include "assistant/MCPBridge.h"

namespace vantora::test {

// What a terminal-side run wrote and how it ended.
struct StreamRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs work on pipes standing in for standard input, output and error, with the given input
// which then ends, while the main thread keeps serving the socket.
StreamRun runOnPipes(const QByteArray& input,
                     const std::function<int(const MCPBridge::Streams&)>& work);

// The same with standard output and error on terminals (raw, so bytes arrive as written).
StreamRun runOnTerminals(const std::function<int(const MCPBridge::Streams&)>& work);

} // namespace vantora::test
