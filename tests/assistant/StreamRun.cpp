#include "StreamRun.h"

#include <array>
#include <future>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "assistant/MCPSocket.h"

namespace vantora::test {

StreamRun runOnPipes(const QByteArray& input,
                     const std::function<int(const MCPBridge::Streams&)>& work) {
    std::array<int, 2> in{}, out{}, err{};
    EXPECT_EQ(::pipe(in.data()), 0);
    EXPECT_EQ(::pipe(out.data()), 0);
    EXPECT_EQ(::pipe(err.data()), 0);
    // Written and read alongside the work, as a pipe holds only a little.
    auto writing = std::async(std::launch::async, [&] {
        MCPSocket::writeAll(input, in[1]);
        ::close(in[1]);
    });
    auto output = std::async(std::launch::async, [&] { return readToEnd(out[0]); });
    auto errors = std::async(std::launch::async, [&] { return readToEnd(err[0]); });
    StreamRun run;
    run.exitCode = whileServing([&] { return work(MCPBridge::Streams{in[0], out[1], err[1]}); });
    ::close(out[1]);
    ::close(err[1]);
    writing.get();
    run.output = output.get();
    run.errors = errors.get();
    for (int fd : {in[0], out[0], err[0]}) {
        ::close(fd);
    }
    return run;
}

} // namespace vantora::test
