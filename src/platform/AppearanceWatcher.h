#pragma once

#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusVariant;
class QProcess;

namespace vantora {

// Follows the desktop's light or dark preference while the program runs. The desktop portal's
// colour-scheme setting comes first (GNOME, KDE and others answer it); without a portal the
// GNOME settings program is read and its monitor listened to. With the VANTORA_APPEARANCE
// override nothing is asked and the first answer stays.
class AppearanceWatcher : public QObject {
    Q_OBJECT

public:
    // Where the preference is read: the settings program (empty means the one on the PATH) and
    // the portal's service on a bus.
    struct Sources {
        QString settingsTool;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
    };

    // Reads the session bus's portal and the installed settings program.
    AppearanceWatcher();
    explicit AppearanceWatcher(Sources sources);
    ~AppearanceWatcher() override;

    bool dark() const { return m_dark; }

    // Starts listening; changes arrive as darkChanged.
    void start();

signals:
    void darkChanged(bool dark);

private slots:
    void takePortalSetting(const QString& group, const QString& key, const QDBusVariant& value);

private:
    std::optional<QString> readPortalScheme();
    void readMonitor();
    void take(const QString& line);
    void decide();

    Sources m_sources;
    std::optional<QString> m_override;
    bool m_portal = false;
    std::optional<QString> m_colorScheme;
    std::optional<QString> m_themeName;
    bool m_dark = false;
    QProcess* m_monitor = nullptr;
    QByteArray m_pending;
};

} // namespace vantora
