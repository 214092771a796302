#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include "network/LinkedNetwork.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/NetworkError.h"
#include "platform/NetworkLibrary.h"
#include "platform/ScopeExit.h"
#include "support/FakeHttpServer.h"
#include "support/PoolHold.h"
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

// A file that is missing, a library that is not the network library, or the network library of
// another build, is refused with why before any of its calls is made.
TEST(NetworkLibraryTest, AMissingForeignOrOtherBuildsFileIsRefusedWithWhy) {
    Dl_info qtCore{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &qtCore), 0);
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {QStringLiteral("/nonexistent/libvantora-network.so"), QStringLiteral("No such file")},
        {QString::fromLocal8Bit(qtCore.dli_fname), QStringLiteral("is not Vantora's network library")},
        {QStringLiteral(VANTORA_OTHER_BUILD_NETWORK_LIBRARY),
         QStringLiteral("comes from another build of Vantora (built as another-build, this "
                        "program as %1)").arg(QLatin1String(NetworkLibrary::identity()))},
    };
    for (const auto& file : cases) {
        QString why;
        EXPECT_EQ(NetworkLibrary::load(file.path, &why), nullptr) << file.path.toStdString();
        EXPECT_TRUE(why.contains(file.why)) << why.toStdString();
    }
}

// The library is looked for beside the executable, found through the system's link to it or,
// without /proc, through the name it was started under; then in the folder it was built in.
TEST(NetworkLibraryTest, IsLookedForBesideTheProgramThenInItsBuildFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    const QString program = dir.filePath("bin/Vantora");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(program, dir.filePath("vantora")));
    const QString beside = dir.filePath("bin/libvantora-network.so");
    const QString built = QStringLiteral(VANTORA_NETWORK_LIBRARY);
    const QString noLink = dir.filePath("no-proc/self/exe");
    const struct {
        const char* name;
        QString link;
        QString startedAs;
        QStringList files;
        QString why;
    } cases[] = {
        {"the system's link", dir.filePath("vantora"), QString(), {beside, built}, QString()},
        {"no /proc, started through a link", noLink, dir.filePath("vantora"), {beside, built},
         QString()},
        {"no /proc, started as the program", noLink, program, {beside, built}, QString()},
        {"no /proc, nothing to go by", noLink, QString(), {built},
         QStringLiteral("Vantora couldn't find the folder it runs from")},
        {"no /proc, a name that leads nowhere", noLink, dir.filePath("gone"), {built},
         QStringLiteral("started as \"%1\"").arg(dir.filePath("gone"))},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(start.name);
        QString why;
        EXPECT_EQ(NetworkLibrary::places(start.link, start.startedAs, &why), start.files);
        EXPECT_EQ(why.isEmpty(), start.why.isEmpty()) << why.toStdString();
        EXPECT_TRUE(why.contains(start.why)) << why.toStdString();
    }
}

// A copy of the executable has no library beside it: it loads its build's; and where no file
// can be loaded, a request fails at once with the loader's reason.
TEST(NetworkLibraryTest, ACopyLoadsItsBuildsLibraryAndNoLibraryFailsWithWhy) {
    const ScopeExit restore([] {
        NetworkLibrary::lookAt({});
        useLinkedNetwork();
    });
    QTemporaryDir dir;
    const QString copy = dir.filePath("Vantora");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString why;
    NetworkLibrary::lookAt(NetworkLibrary::places(dir.filePath("no-proc"), copy, &why));
    NetworkLibrary::use(nullptr);
    EXPECT_NE(NetworkLibrary::current(&why), nullptr) << why.toStdString();

    // A library of another build is refused, not passed over for a later file.
    NetworkLibrary::lookAt({QStringLiteral(VANTORA_OTHER_BUILD_NETWORK_LIBRARY),
                            QStringLiteral(VANTORA_NETWORK_LIBRARY)});
    EXPECT_EQ(NetworkLibrary::current(), nullptr);
    HttpClient client;
    try {
        test::runTask(client.send(HttpRequest("GET", QUrl("https://127.0.0.1:9/"))));
        ADD_FAILURE() << "a request was sent without the network library";
    } catch (const NetworkError& error) {
        EXPECT_TRUE(QString(error.what()).startsWith(
            "Vantora's network library couldn't be loaded: " VANTORA_OTHER_BUILD_NETWORK_LIBRARY
            " comes from another build of Vantora"))
            << error.what();
    }
}

// The first request loads the library on a worker: the thread that asked goes on turning its
// loop while the file is read, and a second client's request made meanwhile does not wait for the
// load on that thread either. The file here is a pipe, opened by the loader before the writer can
// open it; the writer then waits for the loop to turn past the second request before it ends the
// file, unfinished. A loader on the asking thread, or a wait for it there, would keep the loop
// from turning until the writer gave up waiting.
TEST(NetworkLibraryTest, RequestsMadeWhileTheLibraryLoadsLeaveTheirThreadGoingOn) {
    const ScopeExit restore([] {
        NetworkLibrary::lookAt({});
        useLinkedNetwork();
    });
    QTemporaryDir dir;
    const QByteArray pipe = QFile::encodeName(dir.filePath("libvantora-network.so"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    NetworkLibrary::lookAt({QFile::decodeName(pipe)});
    NetworkLibrary::use(nullptr);

    std::atomic<bool> loading{false};
    std::atomic<bool> turned{false};
    std::atomic<bool> turnedBeforeTheEnd{false};
    std::thread writer([&] {
        int end = -1;
        for (int wait = 0; wait < 3000 && end < 0; ++wait) {
            end = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end < 0) {
                QThread::msleep(10);
            }
        }
        loading = end >= 0;
        for (int wait = 0; wait < 3000 && !turned; ++wait) {
            QThread::msleep(10);
        }
        turnedBeforeTheEnd = turned.load();
        if (end >= 0) {
            const char text[] = "not a library";
            EXPECT_EQ(::write(end, text, sizeof text), ssize_t(sizeof text));
            ::close(end);
        }
    });
    HttpClient client;
    HttpClient other;
    std::optional<QCoro::Task<HttpResponse>> second;
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (loading && !second) {
            turns.stop();
            second.emplace(other.send(HttpRequest("GET", QUrl("https://127.0.0.1:9/"))));
            turned = true;
        }
    });
    turns.start();
    const auto expectRefused = [](QCoro::Task<HttpResponse> request) {
        try {
            test::runTask(std::move(request));
            ADD_FAILURE() << "a request was sent without the network library";
        } catch (const std::exception& error) {
            EXPECT_TRUE(
                QString(error.what()).startsWith("Vantora's network library couldn't be loaded"))
                << error.what();
        }
    };
    expectRefused(client.send(HttpRequest("GET", QUrl("https://127.0.0.1:9/"))));
    if (second) {
        expectRefused(std::move(*second));
    } else {
        ADD_FAILURE() << "the loop never turned to make the second request";
    }
    writer.join();
    EXPECT_TRUE(turnedBeforeTheEnd);
}

// A client may go while its first request waits for the library to load: the request ends as
// cancelled when the load does, touching nothing of the client. The workers are held, so the
// load waits for them.
TEST(NetworkLibraryTest, AClientThatGoesWhileTheLibraryLoadsEndsItsRequestAsCancelled) {
    const ScopeExit restore([] {
        NetworkLibrary::lookAt({});
        useLinkedNetwork();
    });
    QTemporaryDir dir;
    NetworkLibrary::lookAt({dir.filePath("libvantora-network.so")});
    NetworkLibrary::use(nullptr);
    test::PoolHold hold;
    auto client = std::make_unique<HttpClient>();
    QCoro::Task<HttpResponse> request =
        client->send(HttpRequest("GET", QUrl("https://127.0.0.1:9/")));
    EXPECT_FALSE(request.isReady());
    client.reset();
    hold.release();
    EXPECT_THROW(test::runTask(std::move(request)), CancelledError);
}

} // namespace
} // namespace vantora
