#include "platform/AppearanceWatcher.h"

#include <QProcess>

#include "platform/DesktopAppearance.h"

namespace vantora {

namespace {

const QString appearanceWatcherSchema = QStringLiteral("org.gnome.desktop.interface");
const QString appearanceWatcherSchemeKey = QStringLiteral("color-scheme");
const QString appearanceWatcherThemeKey = QStringLiteral("gtk-theme");

} // namespace

AppearanceWatcher::AppearanceWatcher(QString tool, QObject* parent)
    : QObject(parent)
    , m_tool(tool.isEmpty() ? DesktopAppearance::settingsTool() : std::move(tool))
    , m_override(DesktopAppearance::overrideValue()) {
    // Only without a usable override do the desktop's settings matter.
    if (!DesktopAppearance::forced(m_override).has_value()) {
        m_colorScheme = DesktopAppearance::setting(m_tool, appearanceWatcherSchemeKey);
        m_themeName = DesktopAppearance::setting(m_tool, appearanceWatcherThemeKey);
    }
    m_dark = DesktopAppearance::prefersDark(m_override, m_colorScheme, m_themeName);
}

AppearanceWatcher::~AppearanceWatcher() {
    if (m_monitor != nullptr) {
        // The monitor never ends by itself; it goes with the program.
        m_monitor->disconnect(this);
        m_monitor->kill();
        m_monitor->waitForFinished(1000);
    }
}

void AppearanceWatcher::start() {
    if (m_monitor != nullptr || DesktopAppearance::forced(m_override).has_value() || m_tool.isEmpty()) {
        return;
    }
    m_monitor = new QProcess(this);
    m_monitor->setProcessChannelMode(QProcess::SeparateChannels);
    m_monitor->setStandardInputFile(QProcess::nullDevice());
    m_monitor->setStandardErrorFile(QProcess::nullDevice());
    connect(m_monitor, &QProcess::readyReadStandardOutput, this, &AppearanceWatcher::readMonitor);
    m_monitor->start(m_tool, {QStringLiteral("monitor"), appearanceWatcherSchema});
}

void AppearanceWatcher::readMonitor() {
    m_pending += m_monitor->readAllStandardOutput();
    qsizetype end = m_pending.indexOf('\n');
    while (end >= 0) {
        take(QString::fromUtf8(m_pending.left(end)));
        m_pending.remove(0, end + 1);
        end = m_pending.indexOf('\n');
    }
    // A monitor that floods without line ends is not a settings monitor; keep memory bounded.
    if (m_pending.size() > 64 * 1024) {
        m_pending.clear();
    }
}

void AppearanceWatcher::take(const QString& line) {
    // Each change comes as "key: value".
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    if (colon <= 0) {
        return;
    }
    const QString key = line.left(colon).trimmed();
    const QString value = line.mid(colon + 2);
    if (key == appearanceWatcherSchemeKey) {
        m_colorScheme = value;
    } else if (key == appearanceWatcherThemeKey) {
        m_themeName = value;
    } else {
        return;
    }
    const bool dark = DesktopAppearance::prefersDark(m_override, m_colorScheme, m_themeName);
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged(dark);
    }
}

} // namespace vantora
