#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/AppearanceWatcher.h"
#include "support/WaitUntil.h"

namespace vantora {

namespace {

// A stand-in for the desktop's settings program: it answers the two reads and, asked to
// monitor, prints a few changes (one of an unrelated key) and ends.
QString appearanceWatcherFakeTool(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("gsettings"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write("#!/bin/sh\n"
               "if [ \"$1\" = get ]; then\n"
               "  case \"$3\" in color-scheme) echo \"'default'\";; *) echo \"'Adwaita'\";; esac\n"
               "  exit 0\n"
               "fi\n"
               "printf \"font-name: 'Cantarell 11'\\n\"\n"
               "printf \"color-scheme: 'prefer-dark'\\n\"\n"
               "printf \"gtk-theme: 'Adwaita-dark'\\ncolor-scheme: 'prefer-light'\\n\"\n"
               "printf \"color-scheme: 'default'\\n\"\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A desktop portal that knows one setting, the colour scheme.
class AppearanceWatcherFakePortal : public QDBusVirtualObject {
public:
    explicit AppearanceWatcherFakePortal(uint scheme)
        : m_scheme(scheme) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QVariantList arguments = message.arguments();
        if (message.member() != QLatin1String("ReadOne") || arguments.size() != 2 ||
            arguments[0].toString() != QLatin1String("org.freedesktop.appearance") ||
            arguments[1].toString() != QLatin1String("color-scheme")) {
            return false;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_scheme))));
        return true;
    }

private:
    uint m_scheme;
};

// A bus nobody is connected to: no portal answers on it.
QDBusConnection appearanceWatcherNoBus() {
    return QDBusConnection(QStringLiteral("vantora-test-no-bus"));
}

class AppearanceWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("VANTORA_APPEARANCE");
        qunsetenv("VANTORA_APPEARANCE");
    }
    void TearDown() override {
        if (!m_saved.isEmpty()) {
            qputenv("VANTORA_APPEARANCE", m_saved);
        }
    }

private:
    QByteArray m_saved;
};

TEST_F(AppearanceWatcherTest, WithoutAPortalFollowsTheSettingsMonitor) {
    QTemporaryDir dir;
    AppearanceWatcher watcher({appearanceWatcherFakeTool(dir), appearanceWatcherNoBus()});
    EXPECT_FALSE(watcher.dark());
    QList<bool> flips;
    QObject::connect(&watcher, &AppearanceWatcher::darkChanged,
                     [&flips](bool dark) { flips.append(dark); });
    watcher.start();
    // The theme turning dark while the scheme asks for light changes nothing; the scheme's
    // return to "default" hands the choice to the now dark theme.
    ASSERT_TRUE(test::waitUntil([&flips] { return flips.size() == 3; }));
    EXPECT_EQ(flips, (QList<bool>{true, false, true}));
    EXPECT_TRUE(watcher.dark());
}

// A settings program that answers only once told to (a file appears): light theme at once, the
// dark scheme then.
QString appearanceWatcherSlowTool(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("gsettings"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(QStringLiteral("#!/bin/sh\n"
                              "if [ \"$3\" = color-scheme ]; then\n"
                              "  while [ ! -e '%1' ]; do sleep 0.02; done\n"
                              "  echo \"'prefer-dark'\"\n"
                              "else\n"
                              "  echo \"'Adwaita'\"\n"
                              "fi\n")
                   .arg(dir.filePath(QStringLiteral("answer")))
                   .toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A desktop slow to say its preference does not hold the first answer (the first window) back:
// the theme that answered decides meanwhile, and the late scheme follows as a change.
TEST_F(AppearanceWatcherTest, ALateAnswerDoesNotHoldTheFirstOneAndFollowsIt) {
    QTemporaryDir dir;
    AppearanceWatcher watcher({appearanceWatcherSlowTool(dir), appearanceWatcherNoBus()});
    QList<bool> flips;
    QObject::connect(&watcher, &AppearanceWatcher::darkChanged,
                     [&flips](bool dark) { flips.append(dark); });
    EXPECT_FALSE(watcher.dark());
    QFile answer(dir.filePath(QStringLiteral("answer")));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    answer.close();
    ASSERT_TRUE(test::waitUntil([&flips] { return !flips.isEmpty(); }));
    EXPECT_EQ(flips, QList<bool>{true});
    EXPECT_TRUE(watcher.dark());
}

TEST_F(AppearanceWatcherTest, TheOverrideWinsAndNothingIsWatched) {
    qputenv("VANTORA_APPEARANCE", "dark");
    QTemporaryDir dir;
    AppearanceWatcher watcher({appearanceWatcherFakeTool(dir), appearanceWatcherNoBus()});
    EXPECT_TRUE(watcher.dark());
    watcher.start();
    EXPECT_TRUE(watcher.findChildren<QObject*>().isEmpty());
}

TEST_F(AppearanceWatcherTest, ThePortalIsReadFirstAndItsChangesFollowed) {
    QTemporaryDir dir;
    QDBusServer server(QStringLiteral("unix:dir=") + dir.path());
    ASSERT_TRUE(server.isConnected());
    server.setAnonymousAuthenticationAllowed(true);
    std::optional<QDBusConnection> portalSide;
    QObject::connect(&server, &QDBusServer::newConnection,
                     [&portalSide](const QDBusConnection& connection) { portalSide = connection; });
    const QDBusConnection watcherSide =
        QDBusConnection::connectToPeer(server.address(), QStringLiteral("appearance-peer"));
    ASSERT_TRUE(test::waitUntil([&portalSide] { return portalSide.has_value(); }));

    // The portal answers from a thread of its own, as a real one would from its process.
    QThread portalThread;
    AppearanceWatcherFakePortal portal(1);
    portal.moveToThread(&portalThread);
    portalThread.start();
    ASSERT_TRUE(portalSide->registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                  &portal));
    // A new peer's messages are handed on only once the event loop has turned; one answered
    // question shows the portal is listening.
    QDBusMessage probe = QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadOne"));
    probe << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusPendingCall answered = watcherSide.asyncCall(probe);
    ASSERT_TRUE(test::waitUntil([&answered] { return answered.isFinished(); }));

    {
        // The settings program would say light; the portal's "prefer dark" wins.
        AppearanceWatcher watcher({appearanceWatcherFakeTool(dir), watcherSide, QString()});
        EXPECT_TRUE(watcher.dark());
        QList<bool> flips;
        QObject::connect(&watcher, &AppearanceWatcher::darkChanged,
                         [&flips](bool dark) { flips.append(dark); });
        watcher.start();
        EXPECT_TRUE(watcher.findChildren<QProcess*>().isEmpty());

        const auto announce = [&portalSide](const QString& key, uint value) {
            QDBusMessage change = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
            change << QStringLiteral("org.freedesktop.appearance") << key
                   << QVariant::fromValue(QDBusVariant(value));
            portalSide->send(change);
        };
        announce(QStringLiteral("accent-color"), 2);
        announce(QStringLiteral("color-scheme"), 2);
        ASSERT_TRUE(test::waitUntil([&flips] { return flips.size() == 1; }));
        // No preference hands the choice to the theme, which the settings program says is light.
        announce(QStringLiteral("color-scheme"), 1);
        announce(QStringLiteral("color-scheme"), 0);
        ASSERT_TRUE(test::waitUntil([&flips] { return flips.size() == 3; }));
        EXPECT_EQ(flips, (QList<bool>{false, true, false}));
    }
    portalSide->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    portalThread.quit();
    portalThread.wait();
}

} // namespace
} // namespace vantora
