#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

int chmodPath(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode);
}

// A scratch folder of the user's alone, where libraries are planted where the program would look
// for its network library: each in a folder of its own (0700), as a file of the user's (0755).
class Planting {
public:
    QString folder(const QString& name) {
        const QString path = m_root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        EXPECT_EQ(chmodPath(path, 0700), 0);
        return path;
    }
    // Where the program would look for its library in the named folder.
    QString at(const QString& name = QStringLiteral("beside")) {
        return folder(name) + QLatin1Char('/') + NetworkLibrary::fileName;
    }
    // The library copied into the named folder as the program's network library.
    QString plant(const QString& library, const QString& name = QStringLiteral("beside")) {
        const QString path = at(name);
        EXPECT_TRUE(QFile::copy(library, path)) << path.toStdString();
        EXPECT_EQ(chmodPath(path, 0755), 0);
        return path;
    }
    // Whether any planted library's code ran: its mark is left beside it.
    bool anyRan() const {
        QDirIterator files(m_root.path(), {QStringLiteral("*.ran")}, QDir::Files | QDir::System,
                           QDirIterator::Subdirectories);
        return files.hasNext();
    }

private:
    QTemporaryDir m_root;
};

// What a planted file's row does to it, and the loader's answer it expects.
struct PlantedCase {
    const char* name;
    // Plants the file; gives the path the loader is pointed at.
    std::function<QString(Planting&)> plant;
    QString why;
    bool ran = false;
};

// Each row's file is refused with its why, and its code runs only where the row says.
void expectRefused(const std::vector<PlantedCase>& cases) {
    for (const PlantedCase& row : cases) {
        SCOPED_TRACE(row.name);
        Planting planting;
        const QString path = row.plant(planting);
        QString why;
        EXPECT_EQ(NetworkLibrary::load(path, &why), nullptr);
        EXPECT_TRUE(why.contains(row.why)) << why.toStdString();
        EXPECT_EQ(planting.anyRan(), row.ran);
    }
}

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
// another build, is refused with why before any of its code runs.
TEST(NetworkLibraryTest, AMissingForeignOrOtherBuildsFileIsRefusedWithWhy) {
    Dl_info qtCore{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &qtCore), 0);
    const QString otherBuild = QStringLiteral("comes from another build of Vantora (built as "
                                              "another-build, this program as %1)")
                                   .arg(QLatin1String(NetworkLibrary::identity()));
    const auto at = [](const QString& path) { return [path](Planting&) { return path; }; };
    expectRefused({
        {"missing", at(QStringLiteral("/nonexistent/libvantora-network.so")),
         QStringLiteral("No such file")},
        {"another library",
         at(QFileInfo(QString::fromLocal8Bit(qtCore.dli_fname)).canonicalFilePath()),
         QStringLiteral("is not Vantora's network library")},
        {"the network library of another build",
         at(QStringLiteral(VANTORA_OTHER_BUILD_NETWORK_LIBRARY)), otherBuild},
        {"a library of another build",
         [](Planting& planting) {
             return planting.plant(QStringLiteral(VANTORA_PLANTED_OTHER_BUILD_NETWORK_LIBRARY));
         },
         otherBuild},
    });
}

// A library is loaded only from a file that no one but the user (or root) can have put where the
// program looks or changed: a file that others may write to, a link, something other than a
// regular file, or a folder that others may write to or that is a link, is refused with why
// before any of its code runs. A file of this build's identity in a folder of the user's runs.
TEST(NetworkLibraryTest, APlantedFileRunsOnlyWhenNoOneElseCanHavePutItThere) {
    const QString planted = QStringLiteral(VANTORA_PLANTED_NETWORK_LIBRARY);
    const auto withMode = [planted](mode_t mode) {
        return [planted, mode](Planting& planting) {
            const QString path = planting.plant(planted);
            EXPECT_EQ(chmodPath(path, mode), 0);
            return path;
        };
    };
    const auto inFolderOfMode = [planted](mode_t mode) {
        return [planted, mode](Planting& planting) {
            const QString path = planting.plant(planted);
            EXPECT_EQ(chmodPath(QFileInfo(path).absolutePath(), mode), 0);
            return path;
        };
    };
    std::optional<int> heldPipe;
    const ScopeExit closePipe([&heldPipe] {
        if (heldPipe) {
            ::close(*heldPipe);
        }
    });
    expectRefused({
        {"a file of the user's", [planted](Planting& planting) { return planting.plant(planted); },
         QStringLiteral("is not Vantora's network library"), true},
        {"a file everyone can change", withMode(0777),
         QStringLiteral("can be changed by other users (its mode is 0777)")},
        {"a file everyone can write to", withMode(0666),
         QStringLiteral("can be changed by other users (its mode is 0666)")},
        {"a link to a file of the user's",
         [planted](Planting& planting) {
             const QString target = planting.plant(planted, QStringLiteral("elsewhere"));
             const QString path = planting.at();
             EXPECT_TRUE(QFile::link(target, path));
             return path;
         },
         QStringLiteral("libvantora-network.so is a link.")},
        // A writer holds the pipe open with more than a library's header in it, so that a
        // loader that read it would not wait.
        {"a pipe",
         [&heldPipe](Planting& planting) {
             const QString path = planting.at();
             const QByteArray name = QFile::encodeName(path);
             EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
             heldPipe = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
             const QByteArray bytes(4096, 'x');
             EXPECT_EQ(::write(*heldPipe, bytes.constData(), size_t(bytes.size())),
                       ssize_t(bytes.size()));
             return path;
         },
         QStringLiteral("libvantora-network.so is not a regular file.")},
        {"a folder everyone can change", inFolderOfMode(0777),
         QStringLiteral("/beside can be changed by other users (its mode is 0777)")},
        {"a folder everyone can add to, but not take from", inFolderOfMode(01777),
         QStringLiteral("/beside can be changed by other users (its mode is 1777)")},
        {"a folder that is a link to a folder of the user's",
         [planted](Planting& planting) {
             const QString path = planting.plant(planted);
             const QString link = QFileInfo(path).absolutePath() + QStringLiteral("-link");
             EXPECT_TRUE(QFile::link(QFileInfo(path).absolutePath(), link));
             return link + "/" + NetworkLibrary::fileName;
         },
         QStringLiteral("/beside-link is a link.")},
    });
}

// A group the user shares may change nothing the program loads; the user's private group, which
// Debian's usual umask of 002 lets write to every build the user makes, may.
TEST(NetworkLibraryTest, AGroupMayChangeTheFileOrFolderOnlyWhenItIsTheUsersOwn) {
    const auto isPrivate = [](gid_t gid) {
        const passwd* user = ::getpwuid(::geteuid());
        const ::group* entry = ::getgrgid(gid);
        return user && entry && user->pw_gid == gid &&
               std::strcmp(entry->gr_name, user->pw_name) == 0 &&
               (entry->gr_mem == nullptr || entry->gr_mem[0] == nullptr);
    };
    // A group that is not the user's private one and that files of the user's may be given:
    // any, for root; else one the user belongs to.
    std::optional<gid_t> shared;
    if (::geteuid() == 0) {
        shared = ::getegid() == 65534 ? 65533 : 65534;
    } else {
        std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        for (gid_t gid : groups) {
            if (!isPrivate(gid)) {
                shared = gid;
                break;
            }
        }
    }
    const bool ownGroupPrivate = isPrivate(::getegid());
    if (!shared && !ownGroupPrivate) {
        GTEST_SKIP() << "the user has neither a private group nor a shared one to give a file";
    }
    const QString planted = QStringLiteral(VANTORA_PLANTED_NETWORK_LIBRARY);
    const auto groupWritable = [planted](bool folder, std::optional<gid_t> group) {
        return [planted, folder, group](Planting& planting) {
            const QString path = planting.plant(planted);
            const QString changed = folder ? QFileInfo(path).absolutePath() : path;
            if (group) {
                EXPECT_EQ(::chown(QFile::encodeName(changed).constData(), uid_t(-1), *group), 0);
            }
            EXPECT_EQ(chmodPath(changed, folder ? 0770 : 0775), 0);
            return path;
        };
    };
    std::vector<PlantedCase> cases;
    if (shared) {
        cases.push_back({"a file a shared group can change", groupWritable(false, shared),
                         QStringLiteral("can be changed by other users (its mode is 0775)")});
        cases.push_back({"a folder a shared group can change", groupWritable(true, shared),
                         QStringLiteral("/beside can be changed by other users (its mode is 0770)")});
    }
    if (ownGroupPrivate) {
        cases.push_back({"a file the user's private group can change",
                         groupWritable(false, std::nullopt),
                         QStringLiteral("is not Vantora's network library"), true});
        cases.push_back({"a folder the user's private group can change",
                         groupWritable(true, std::nullopt),
                         QStringLiteral("is not Vantora's network library"), true});
    }
    expectRefused(cases);
}

// A file or folder of another user's is refused likewise, even where no one else may change it.
TEST(NetworkLibraryTest, APlantedFileOfAnotherUsersNeverRuns) {
    const uid_t another = ::geteuid() == 65534 ? 65533 : 65534;
    {
        QTemporaryDir scratch;
        const QByteArray probe = QFile::encodeName(scratch.filePath(QStringLiteral("probe")));
        QFile file(QFile::decodeName(probe));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (::chown(probe.constData(), another, gid_t(-1)) != 0) {
            GTEST_SKIP() << "a file's owner can be changed only by root or with CAP_CHOWN";
        }
    }
    const QString planted = QStringLiteral(VANTORA_PLANTED_NETWORK_LIBRARY);
    const auto owned = [planted, another](bool folder) {
        return [planted, another, folder](Planting& planting) {
            const QString path = planting.plant(planted);
            const QString owned = folder ? QFileInfo(path).absolutePath() : path;
            EXPECT_EQ(::chown(QFile::encodeName(owned).constData(), another, gid_t(-1)), 0);
            return path;
        };
    };
    expectRefused({
        {"a file of another user's", owned(false),
         QStringLiteral("libvantora-network.so belongs to another user (")},
        {"a folder of another user's", owned(true),
         QStringLiteral("/beside belongs to another user (")},
    });
}

// The library is looked for beside the executable, found through the system's link to it or,
// without /proc, through the name it was started under; a program of the build in a folder
// inside the build's also looks in the build's folder, and no other program does.
TEST(NetworkLibraryTest, IsLookedForBesideTheProgramAndInItsBuildFolderOnlyFromWithin) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    const QString program = dir.filePath("bin/Vantora");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(program, dir.filePath("vantora")));
    const QString beside = dir.filePath("bin/libvantora-network.so");
    const QString buildFolder =
        QFileInfo(QFileInfo(QStringLiteral(VANTORA_NETWORK_LIBRARY)).absolutePath())
            .canonicalFilePath();
    const QString built = buildFolder + QStringLiteral("/libvantora-network.so");
    // The system's link to a program in a folder, which need not be there.
    const auto linkTo = [&dir](const QString& folder) {
        const QString link = dir.filePath(QStringLiteral("exe-%1").arg(qHash(folder)));
        EXPECT_TRUE(QFile::link(folder + QStringLiteral("/Vantora"), link));
        return link;
    };
    const QString noLink = dir.filePath("no-proc/self/exe");
    const struct {
        const char* name;
        QString link;
        QString startedAs;
        QStringList files;
        QString why;
    } cases[] = {
        {"the system's link", dir.filePath("vantora"), QString(), {beside}, QString()},
        {"no /proc, started through a link", noLink, dir.filePath("vantora"), {beside},
         QString()},
        {"no /proc, started as the program", noLink, program, {beside}, QString()},
        {"no /proc, nothing to go by", noLink, QString(), {},
         QStringLiteral("Vantora couldn't find the folder it runs from")},
        {"no /proc, a name that leads nowhere", noLink, dir.filePath("gone"), {},
         QStringLiteral("started as \"%1\"").arg(dir.filePath("gone"))},
        {"in the build's folder", linkTo(buildFolder), QString(), {built}, QString()},
        {"in a folder inside the build's", linkTo(buildFolder + QStringLiteral("/bench")),
         QString(), {buildFolder + QStringLiteral("/bench/libvantora-network.so"), built},
         QString()},
        {"in a folder beside the build's that begins with its name",
         linkTo(buildFolder + QStringLiteral("-copy")), QString(),
         {buildFolder + QStringLiteral("-copy/libvantora-network.so")}, QString()},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(start.name);
        QString why;
        EXPECT_EQ(NetworkLibrary::places(start.link, start.startedAs, &why), start.files);
        EXPECT_EQ(why.isEmpty(), start.why.isEmpty()) << why.toStdString();
        EXPECT_TRUE(why.contains(start.why)) << why.toStdString();
    }
}

// A copy of the executable elsewhere loads only a library beside it, never its build's: whoever
// can write where the build's folder was would choose its code. Where no file can be loaded, a
// request fails at once with the loader's reason.
TEST(NetworkLibraryTest, ACopyElsewhereLoadsNoLibraryButTheOneBesideIt) {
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
    EXPECT_EQ(NetworkLibrary::current(&why), nullptr);
    EXPECT_TRUE(why.startsWith(QStringLiteral("libvantora-network.so not found at %1: a copy of "
                                              "Vantora needs the library of its build beside it.")
                                   .arg(dir.filePath("libvantora-network.so"))))
        << why.toStdString();

    // With its build's library copied beside it, in a folder of the user's, it loads.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORA_NETWORK_LIBRARY),
                            dir.filePath("libvantora-network.so")));
    ASSERT_EQ(chmodPath(dir.filePath("libvantora-network.so"), 0755), 0);
    NetworkLibrary::lookAt(NetworkLibrary::places(dir.filePath("no-proc"), copy, &why));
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
// loop while the library loads, and a second client's request made meanwhile does not wait for
// the load on that thread either. The library here is one whose loading reads a pipe, opened by
// it before the writer can open it; the writer then waits for the loop to turn past the second
// request before it ends the pipe, and the library, which the program cannot use, is refused. A
// loader on the asking thread, or a wait for it there, would keep the loop from turning until the
// writer gave up waiting.
TEST(NetworkLibraryTest, RequestsMadeWhileTheLibraryLoadsLeaveTheirThreadGoingOn) {
    const ScopeExit restore([] {
        NetworkLibrary::lookAt({});
        useLinkedNetwork();
    });
    Planting planting;
    const QString library = planting.plant(QStringLiteral(VANTORA_PLANTED_NETWORK_LIBRARY));
    const QByteArray pipe = QFile::encodeName(library + QStringLiteral(".hold"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    NetworkLibrary::lookAt({library});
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
