#include "support/TestHome.h"

#include <cstdlib>
#include <ctime>

#include <QDir>
#include <QStandardPaths>

#include "network/LinkedNetwork.h"
#include "support/LoopbackServices.h"

namespace vantora::test {

namespace {
QString g_home;
} // namespace

void TestHome::OnTestStart(const ::testing::TestInfo&) {
    m_dir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantora-test-XXXXXX"));
    g_home = m_dir->path();
    const QByteArray home = g_home.toUtf8();
    QDir(g_home).mkpath(QStringLiteral(".local/share"));
    QDir(g_home).mkpath(QStringLiteral(".config"));
    QDir(g_home).mkpath(QStringLiteral(".cache"));
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    QStandardPaths::setTestModeEnabled(false);
    // Again for each test, as one that moved a service (or took its address away) may not
    // have put it back.
    pointServicesAtLoopback();
    useLinkedNetwork();
}

void TestHome::OnTestEnd(const ::testing::TestInfo&) {
    m_dir.reset();
    g_home.clear();
}

QString TestHome::path() {
    return g_home;
}

void prepareTestProcess() {
    // A zone with daylight saving and a large offset from UTC catches day arithmetic that
    // forgets local time; the POSIX form needs no time-zone database.
    qputenv("TZ", "PST8PDT,M3.2.0,M11.1.0");
    tzset();
    pointServicesAtLoopback();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

void installTestHome() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestHome);
}

} // namespace vantora::test
