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

// A stand-in for the desktop's settings program running the script; its path.
QString appearanceWatcherScript(const QTemporaryDir& dir, const QByteArray& script) {
    const QString path = dir.filePath(QStringLiteral("gsettings"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(script);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A stand-in for the desktop's settings program: it answers the two reads and, asked to
// monitor, prints a few changes (one of an unrelated key) and ends.
QString appearanceWatcherFakeTool(const QTemporaryDir& dir) {
    return appearanceWatcherScript(
        dir, "#!/bin/sh\n"
             "if [ \"$1\" = get ]; then\n"
             "  case \"$3\" in color-scheme) echo \"'default'\";; *) echo \"'Adwaita'\";; esac\n"
             "  exit 0\n"
             "fi\n"
             "printf \"font-name: 'Cantarell 11'\\n\"\n"
             "printf \"color-scheme: 'prefer-dark'\\n\"\n"
             "printf \"gtk-theme: 'Adwaita-dark'\\ncolor-scheme: 'prefer-light'\\n\"\n"
             "printf \"color-scheme: 'default'\\n\"\n");
}

// A settings program that says the desktop is dark, as one whose user chose so.
QString appearanceWatcherDarkTool(const QTemporaryDir& dir) {
    return appearanceWatcherScript(
        dir,
        "#!/bin/sh\n"
        "case \"$3\" in color-scheme) echo \"'prefer-dark'\";; *) echo \"'Adwaita'\";; esac\n");
}

// A desktop portal that knows the settings it is given, keyed "group key"; one that is not there
// at all answers as the bus does for a name nobody owns.
class AppearanceWatcherFakePortal : public QDBusVirtualObject {
public:
    explicit AppearanceWatcherFakePortal(std::optional<QVariantMap> settings)
        : m_settings(std::move(settings)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QVariantList arguments = message.arguments();
        if (!m_settings) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                QStringLiteral("The name is not activatable")));
            return true;
        }
        const QString key = arguments.size() == 2
                                ? arguments[0].toString() + u' ' + arguments[1].toString()
                                : QString();
        if (message.member() != QLatin1String("ReadOne") || !m_settings->contains(key)) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), key));
            return true;
        }
        connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(m_settings->value(key)))));
        return true;
    }

private:
    std::optional<QVariantMap> m_settings;
};

// A private bus to the fake portal, which answers from a thread of its own, as a real one would
// from its process.
class AppearanceWatcherFakeBus {
public:
    AppearanceWatcherFakeBus(const QTemporaryDir& dir, std::optional<QVariantMap> settings)
        : m_server(QStringLiteral("unix:dir=") + dir.path())
        , m_portal(std::move(settings)) {
        m_server.setAnonymousAuthenticationAllowed(true);
        QObject::connect(&m_server, &QDBusServer::newConnection,
                         [this](const QDBusConnection& connection) { m_portalSide = connection; });
        m_portal.moveToThread(&m_portalThread);
        m_portalThread.start();
    }

    ~AppearanceWatcherFakeBus() {
        if (m_portalSide) {
            m_portalSide->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        }
        m_portalThread.quit();
        m_portalThread.wait();
        if (m_watcherSide) {
            QDBusConnection::disconnectFromPeer(m_watcherSide->name());
        }
    }

    // Connects the watcher's side and waits until the portal listens; false when it does not.
    bool open() {
        if (!m_server.isConnected()) {
            return false;
        }
        m_watcherSide.emplace(QDBusConnection::connectToPeer(
            m_server.address(), QStringLiteral("appearance-peer-%1").arg(++s_peers)));
        if (!test::waitUntil([this] { return m_portalSide.has_value(); }) ||
            !m_portalSide->registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                 &m_portal)) {
            return false;
        }
        // A new peer's messages are handed on only once the event loop has turned; one answered
        // question shows the portal is listening.
        QDBusMessage probe = QDBusMessage::createMethodCall(
            QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadOne"));
        probe << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
        const QDBusPendingCall answered = m_watcherSide->asyncCall(probe);
        return test::waitUntil([&answered] { return answered.isFinished(); });
    }

    QDBusConnection watcherSide() const { return *m_watcherSide; }
    QDBusConnection portalSide() const { return *m_portalSide; }

private:
    static inline int s_peers = 0;
    QDBusServer m_server;
    std::optional<QDBusConnection> m_portalSide;
    std::optional<QDBusConnection> m_watcherSide;
    QThread m_portalThread;
    AppearanceWatcherFakePortal m_portal;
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

// A first wait long enough that a loaded machine cannot make a prompt fake answer late.
constexpr int inTime = 30000;

TEST_F(AppearanceWatcherTest, WithoutAPortalFollowsTheSettingsMonitor) {
    QTemporaryDir dir;
    AppearanceWatcher watcher(
        {appearanceWatcherFakeTool(dir), appearanceWatcherNoBus(), {}, {}, inTime});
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
    return appearanceWatcherScript(dir,
                                   QStringLiteral("#!/bin/sh\n"
                                                  "if [ \"$3\" = color-scheme ]; then\n"
                                                  "  while [ ! -e '%1' ]; do sleep 0.02; done\n"
                                                  "  echo \"'prefer-dark'\"\n"
                                                  "else\n"
                                                  "  echo \"'Adwaita'\"\n"
                                                  "fi\n")
                                       .arg(dir.filePath(QStringLiteral("answer")))
                                       .toUtf8());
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
    AppearanceWatcherFakeBus bus(
        dir, QVariantMap{{QStringLiteral("org.freedesktop.appearance color-scheme"), 1u}});
    ASSERT_TRUE(bus.open());
    const QDBusConnection watcherSide = bus.watcherSide();
    const QDBusConnection portalSide = bus.portalSide();
    {
        // The settings program would say light; the portal's "prefer dark" wins.
        AppearanceWatcher watcher(
            {appearanceWatcherFakeTool(dir), watcherSide, QString(), {}, inTime});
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
            portalSide.send(change);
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
}

// The settings program is a process of its own, a start-up's worth of work: it is not started
// while the portal is asked, nor where the portal answers (the theme too), nor where it has no
// settings to read; where the bus has no portal and settings are kept, it is read.
TEST_F(AppearanceWatcherTest, TheSettingsProgramRunsOnlyWithoutAPortalAndWhereSettingsAreKept) {
    const struct {
        const char* what;
        std::optional<QVariantMap> portal;
        bool settingsKept;
        bool dark;
        bool settingsRead;
    } cases[] = {
        {"a portal that names a dark theme",
         QVariantMap{{QStringLiteral("org.freedesktop.appearance color-scheme"), 0u},
                     {QStringLiteral("org.gnome.desktop.interface gtk-theme"),
                      QStringLiteral("Adwaita-dark")}},
         true, true, false},
        {"no portal, settings kept", std::nullopt, true, true, true},
        {"no portal, no settings kept", std::nullopt, false, false, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        QTemporaryDir dir;
        AppearanceWatcherFakeBus bus(dir, item.portal);
        ASSERT_TRUE(bus.open());
        const QString store = dir.filePath(QStringLiteral("user"));
        if (item.settingsKept) {
            QFile kept(store);
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        }
        // The settings program would say dark by its scheme and light by its theme.
        AppearanceWatcher watcher(
            {appearanceWatcherDarkTool(dir), bus.watcherSide(), QString(), {store}, inTime});
        EXPECT_TRUE(watcher.findChildren<QProcess*>().isEmpty());
        QList<bool> flips;
        QObject::connect(&watcher, &AppearanceWatcher::darkChanged,
                         [&flips](bool dark) { flips.append(dark); });
        // In time or late, the answer is taken: a busy computer may keep the first question
        // from waiting for it.
        if (item.dark) {
            EXPECT_TRUE(test::waitUntil([&watcher] { return watcher.dark(); }));
        } else {
            EXPECT_FALSE(watcher.dark());
            EXPECT_TRUE(flips.isEmpty());
        }
        if (!item.settingsRead) {
            EXPECT_TRUE(watcher.findChildren<QProcess*>().isEmpty());
        }
    }
}

} // namespace
} // namespace vantora
