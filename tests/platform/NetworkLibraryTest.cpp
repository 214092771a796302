#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/NetworkLibrary.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

using namespace std::chrono_literals;

// The library as the build puts it beside the program, loaded as the program loads it.
TEST(NetworkLibraryTest, TheBuiltFileLoadsAndCarriesAnExchange) {
    QString why;
    NetworkLibrary* library = NetworkLibrary::load(QStringLiteral(VANTORA_NETWORK_LIBRARY), &why);
    ASSERT_NE(library, nullptr) << why.toStdString();
    test::FakeHttpServer server;
    server.answer("GET", QStringLiteral("/a"), test::FakeAnswer::text(200, "loaded"));

    const std::unique_ptr<WireClient> client = library->makeClient();
    WireRequest request;
    request.url = server.url(QStringLiteral("/a"));
    request.method = "GET";
    request.silence = request.connectBound = request.deadline = 60s;
    request.maxBodyBytes = 1024;
    const WireOutcome outcome = test::runTask(client->exchange(request));

    EXPECT_EQ(outcome.end, WireOutcome::End::Answered);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.body, "loaded");
}

// A file that is missing, or a library that is not the network library, is refused with why.
TEST(NetworkLibraryTest, AMissingOrForeignFileIsRefusedWithWhy) {
    Dl_info qtCore{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &qtCore), 0);
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {QStringLiteral("/nonexistent/libvantora-network.so"), QStringLiteral("No such file")},
        {QString::fromLocal8Bit(qtCore.dli_fname), QStringLiteral("is not Vantora's network library")},
    };
    for (const auto& file : cases) {
        QString why;
        EXPECT_EQ(NetworkLibrary::load(file.path, &why), nullptr) << file.path.toStdString();
        EXPECT_TRUE(why.contains(file.why)) << why.toStdString();
    }
}

} // namespace
} // namespace vantora
