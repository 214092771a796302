#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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

TEST_F(AppearanceWatcherTest, SaysEachTimeTheDesktopPreferenceFlips) {
    QTemporaryDir dir;
    AppearanceWatcher watcher(appearanceWatcherFakeTool(dir));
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

TEST_F(AppearanceWatcherTest, TheOverrideWinsAndNothingIsWatched) {
    qputenv("VANTORA_APPEARANCE", "dark");
    QTemporaryDir dir;
    AppearanceWatcher watcher(appearanceWatcherFakeTool(dir));
    EXPECT_TRUE(watcher.dark());
    bool flipped = false;
    QObject::connect(&watcher, &AppearanceWatcher::darkChanged,
                     [&flipped](bool) { flipped = true; });
    watcher.start();
    EXPECT_TRUE(watcher.findChildren<QObject*>().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(flipped);
}

} // namespace
} // namespace vantora
