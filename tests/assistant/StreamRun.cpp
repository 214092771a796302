/*
 * Runs a piece of work on descriptors made for it and collects what it writes. One thread feeds
 * the input and closes it, two more drain output and error, and the work itself goes through
 * whileServing. The order at the end matters: the work's write ends are closed before the readers
 * are waited for.
 */
#include "StreamRun.h"

#include <array>
#include <future>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "assistant/MCPSocket.h"

namespace vantora::test {

namespace {

using Ends = std::array<int, 2>;

// A terminal as a pair like a pipe's: [0] the side the terminal shows, [1] the program's side.
Ends openTerminal() {
    const int shown = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(shown, 0);
    EXPECT_EQ(::grantpt(shown), 0);
    EXPECT_EQ(::unlockpt(shown), 0);
    const int program = ::open(::ptsname(shown), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(program, 0);
    termios mode{};
    EXPECT_EQ(::tcgetattr(program, &mode), 0);
    ::cfmakeraw(&mode);
    // In its usual mode a terminal may turn a written "\n" into "\r\n", which would spoil
    // comparisons of the output.
    EXPECT_EQ(::tcsetattr(program, TCSANOW, &mode), 0);
    return {shown, program};
}

Ends openPipe() {
    Ends ends{};
    EXPECT_EQ(::pipe(ends.data()), 0);
    return ends;
}

StreamRun runOn(const QByteArray& input, const std::function<Ends()>& openOutput,
                const std::function<int(const MCPBridge::Streams&)>& work) {
    const Ends in = openPipe();
    const Ends out = openOutput();
    const Ends err = openOutput();
    // Written and read alongside the work, as a pipe holds only a little.
    auto writing = std::async(std::launch::async, [&] {
        // Closing the write end afterwards is what gives the work its end of input.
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
    // The readers return once no write end is open. A terminal may report that as a read error,
    // which readUntil also takes as the end.
    run.output = output.get();
    run.errors = errors.get();
    for (int fd : {in[0], out[0], err[0]}) {
        ::close(fd);
    }
    return run;
}

} // namespace

StreamRun runOnPipes(const QByteArray& input,
                     const std::function<int(const MCPBridge::Streams&)>& work) {
    return runOn(input, openPipe, work);
}

StreamRun runOnTerminals(const std::function<int(const MCPBridge::Streams&)>& work) {
    return runOn({}, openTerminal, work);
}

} // namespace vantora::test
