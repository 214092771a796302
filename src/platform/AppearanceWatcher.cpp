#include "platform/AppearanceWatcher.h"

#include <algorithm>
#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "platform/ChildProcess.h"
#include "platform/DesktopAppearance.h"

namespace vantora {

namespace {

const QString appearanceWatcherSchema = QStringLiteral("org.gnome.desktop.interface");
const QString appearanceWatcherSchemeKey = QStringLiteral("color-scheme");
const QString appearanceWatcherThemeKey = QStringLiteral("gtk-theme");
const QString appearanceWatcherPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString appearanceWatcherPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceWatcherPortalGroup = QStringLiteral("org.freedesktop.appearance");

// The portal's numbers in the settings program's words: 1 asks for dark, 2 for light, anything
// else leaves the choice to the theme.
std::optional<QString> appearanceWatcherSchemeName(QVariant value) {
    // Older portals wrap the value once more.
    while (value.canConvert<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    bool isNumber = false;
    const uint number = value.toUInt(&isNumber);
    if (!isNumber) {
        return std::nullopt;
    }
    if (number == 1) {
        return QStringLiteral("prefer-dark");
    }
    if (number == 2) {
        return QStringLiteral("prefer-light");
    }
    return QStringLiteral("default");
}

} // namespace

AppearanceWatcher::AppearanceWatcher()
    : AppearanceWatcher([] {
        Sources sources;
        sources.settingsStores = DesktopAppearance::settingsStores();
        return sources;
    }()) {}

AppearanceWatcher::AppearanceWatcher(Sources sources)
    : m_sources(std::move(sources))
    , m_override(DesktopAppearance::overrideValue()) {
    if (m_sources.settingsTool.isEmpty()) {
        m_sources.settingsTool = DesktopAppearance::settingsTool();
    }
    // Only without a usable override do the desktop's settings matter. The portal is asked for
    // the scheme and the theme at once; the settings program, a process of its own, only where
    // no portal can be there.
    if (DesktopAppearance::forced(m_override).has_value()) {
        m_dark = *DesktopAppearance::forced(m_override);
        m_settled = true;
        return;
    }
    m_asked.start();
    if (m_sources.bus.isConnected()) {
        m_portalRead = m_sources.bus.asyncCall(portalCall(QStringLiteral("ReadOne")), portalCallMs);
        m_portalThemeRead =
            m_sources.bus.asyncCall(portalCall(QStringLiteral("ReadOne"), appearanceWatcherSchema,
                                               appearanceWatcherThemeKey),
                                    portalCallMs);
    } else {
        startSettingRead(true);
        startSettingRead(false);
    }
}

void AppearanceWatcher::startSettingRead(bool scheme) {
    QProcess*& read = scheme ? m_schemeRead : m_themeRead;
    const QStringList& stores = m_sources.settingsStores;
    if (read != nullptr ||
        !(stores.isEmpty() || std::any_of(stores.begin(), stores.end(), [](const QString& store) {
              return QFileInfo::exists(store);
          }))) {
        return;
    }
    if (!m_settingsAsked.isValid()) {
        m_settingsAsked.start();
    }
    read = DesktopAppearance::startSetting(
        m_sources.settingsTool, scheme ? appearanceWatcherSchemeKey : appearanceWatcherThemeKey,
        this);
}

bool AppearanceWatcher::dark() {
    settle();
    return m_dark;
}

void AppearanceWatcher::settle() {
    if (m_settled) {
        return;
    }
    m_settled = true;
    m_colorScheme = readPortalScheme();
    m_portal = m_colorScheme.has_value();
    if (!m_portal) {
        m_colorScheme = settingAnswer(true, settingWaitLeftMs());
    }
    // The theme's name decides only when the scheme leaves the choice open; the portal's is
    // taken first, a late portal's with its scheme.
    if (DesktopAppearance::forcedScheme(m_colorScheme).has_value()) {
        DesktopAppearance::dropSetting(std::exchange(m_themeRead, nullptr));
        m_portalThemeRead.reset();
    } else if (!m_portalLate) {
        m_themeName = readPortalTheme(waitLeftMs());
        if (m_themeName) {
            DesktopAppearance::dropSetting(std::exchange(m_themeRead, nullptr));
        } else {
            startSettingRead(false);
            m_themeName = settingAnswer(false, settingWaitLeftMs());
        }
    }
    m_dark = DesktopAppearance::prefersDark(m_override, m_colorScheme, m_themeName);
}

int AppearanceWatcher::waitLeftMs() const {
    return int(std::max<qint64>(0, m_sources.firstAnswerWaitMs - m_asked.elapsed()));
}

int AppearanceWatcher::settingWaitLeftMs() const {
    return m_settingsAsked.isValid()
               ? int(std::max<qint64>(0, m_sources.firstAnswerWaitMs - m_settingsAsked.elapsed()))
               : 0;
}

std::optional<QString> AppearanceWatcher::settingAnswer(bool scheme, int waitMs) {
    QProcess*& read = scheme ? m_schemeRead : m_themeRead;
    if (read == nullptr || read->waitForFinished(waitMs)) {
        return DesktopAppearance::settingRead(std::exchange(read, nullptr));
    }
    // Kept in its place meanwhile, so that the watcher's end still ends it.
    QProcess* process = read;
    connect(process, &QProcess::finished, this, [this, process, scheme](int code,
                                                                        QProcess::ExitStatus status) {
        (scheme ? m_schemeRead : m_themeRead) = nullptr;
        process->deleteLater();
        // A portal that answered meanwhile has the last word on the scheme.
        if (status != QProcess::NormalExit || code != 0 || (scheme && m_portal)) {
            return;
        }
        (scheme ? m_colorScheme : m_themeName) = QString::fromUtf8(process->readAllStandardOutput());
        decide();
    });
    return std::nullopt;
}

AppearanceWatcher::~AppearanceWatcher() {
    // A read ended here tells nobody: its answer would reach listeners that may be gone.
    for (QProcess* read : {m_schemeRead, m_themeRead}) {
        if (read != nullptr) {
            read->disconnect(this);
        }
    }
    DesktopAppearance::dropSetting(m_schemeRead);
    DesktopAppearance::dropSetting(m_themeRead);
    if (m_monitor != nullptr) {
        // The monitor never ends by itself; it goes with the program.
        m_monitor->disconnect(this);
        m_monitor->kill();
        m_monitor->waitForFinished(1000);
    }
}

std::optional<QString> AppearanceWatcher::readPortalScheme() {
    if (!m_portalRead) {
        return std::nullopt;
    }
    QDBusPendingCall read = *std::exchange(m_portalRead, std::nullopt);
    // The answer comes on the bus's own thread; only its arrival is waited for here.
    while (!read.isFinished() && waitLeftMs() > 0) {
        QThread::msleep(1);
    }
    if (!read.isFinished()) {
        m_portalLate = true;
        auto* late = new QDBusPendingCallWatcher(read, this);
        connect(late, &QDBusPendingCallWatcher::finished, this, [this, late] {
            late->deleteLater();
            takeLatePortal(late->reply());
        });
        return std::nullopt;
    }
    QDBusMessage reply = read.reply();
    // ReadOne is the current call; portals before it know only Read. A missing or silent portal
    // is not asked twice.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
        reply = m_sources.bus.call(portalCall(QStringLiteral("Read")), QDBus::Block,
                                   std::max(waitLeftMs(), 1));
    }
    const std::optional<QString> scheme = portalScheme(reply);
    // The bus said there is no portal, or one without the setting: the settings program may know.
    if (!scheme) {
        startSettingRead(true);
        startSettingRead(false);
    }
    return scheme;
}

std::optional<QString> AppearanceWatcher::readPortalTheme(int waitMs) {
    if (!m_portalThemeRead) {
        return std::nullopt;
    }
    const QDBusPendingCall read = *std::exchange(m_portalThemeRead, std::nullopt);
    const QDeadlineTimer deadline(waitMs);
    while (!read.isFinished() && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    const QDBusMessage reply = read.isFinished() ? read.reply() : QDBusMessage();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    // Older portals wrap the value once more.
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

std::optional<QString> AppearanceWatcher::portalScheme(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        return appearanceWatcherSchemeName(reply.arguments().first());
    }
    return std::nullopt;
}

void AppearanceWatcher::takeLatePortal(const QDBusMessage& reply) {
    if (const std::optional<QString> scheme = portalScheme(reply)) {
        m_colorScheme = scheme;
        const bool listening = m_portal;
        m_portal = true;
        if (m_started && !listening) {
            m_sources.bus.connect(m_sources.portalService, appearanceWatcherPortalPath,
                                  appearanceWatcherPortalInterface,
                                  QStringLiteral("SettingChanged"), this,
                                  SLOT(takePortalSetting(QString, QString, QDBusVariant)));
        }
    }
    // What the portal did not say the settings program is asked for now; its answers follow as
    // changes. The portal's theme comes right behind its scheme.
    if (!m_portal) {
        startSettingRead(true);
        if (std::optional<QString> answer = settingAnswer(true, 0)) {
            m_colorScheme = std::move(answer);
        }
    }
    if (!DesktopAppearance::forcedScheme(m_colorScheme).has_value() && !m_themeName) {
        m_themeName = readPortalTheme(portalCallMs);
        if (!m_themeName) {
            startSettingRead(false);
            m_themeName = settingAnswer(false, 0);
        }
    }
    m_portalThemeRead.reset();
    decide();
}

QDBusMessage AppearanceWatcher::portalCall(const QString& method, const QString& group,
                                           const QString& key) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_sources.portalService, appearanceWatcherPortalPath, appearanceWatcherPortalInterface,
        method);
    // The colour scheme unless another setting is named.
    call << (group.isEmpty() ? appearanceWatcherPortalGroup : group)
         << (key.isEmpty() ? appearanceWatcherSchemeKey : key);
    return call;
}

void AppearanceWatcher::start() {
    settle();
    m_started = true;
    if (DesktopAppearance::forced(m_override).has_value() || m_monitor != nullptr) {
        return;
    }
    if (m_portal) {
        m_sources.bus.connect(m_sources.portalService, appearanceWatcherPortalPath,
                              appearanceWatcherPortalInterface, QStringLiteral("SettingChanged"),
                              this, SLOT(takePortalSetting(QString, QString, QDBusVariant)));
        return;
    }
    if (m_sources.settingsTool.isEmpty()) {
        return;
    }
    m_monitor = new QProcess(this);
    m_monitor->setStandardInputFile(QProcess::nullDevice());
    m_monitor->setStandardErrorFile(QProcess::nullDevice());
    ChildProcess::endWithParent(*m_monitor);
    connect(m_monitor, &QProcess::readyReadStandardOutput, this, &AppearanceWatcher::readMonitor);
    m_monitor->start(m_sources.settingsTool, {QStringLiteral("monitor"), appearanceWatcherSchema});
}

void AppearanceWatcher::takePortalSetting(const QString& group, const QString& key,
                                          const QDBusVariant& value) {
    if (group != appearanceWatcherPortalGroup || key != appearanceWatcherSchemeKey) {
        return;
    }
    if (const std::optional<QString> scheme = appearanceWatcherSchemeName(value.variant())) {
        m_colorScheme = scheme;
        if (!DesktopAppearance::forcedScheme(m_colorScheme).has_value() && !m_themeName) {
            m_themeName =
                DesktopAppearance::setting(m_sources.settingsTool, appearanceWatcherThemeKey);
        }
        decide();
    }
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
    decide();
}

void AppearanceWatcher::decide() {
    const bool dark = DesktopAppearance::prefersDark(m_override, m_colorScheme, m_themeName);
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged(dark);
    }
}

} // namespace vantora
