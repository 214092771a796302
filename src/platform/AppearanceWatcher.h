#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QDBusMessage;
class QDBusVariant;
class QProcess;

namespace vantora {

// Follows the desktop's light or dark preference while the program runs. The desktop portal's
// colour-scheme setting comes first (GNOME, KDE and others answer it); without a portal the
// GNOME settings program is read and its monitor listened to. With the VANTORA_APPEARANCE
// override nothing is asked and the first answer stays. The reads start with the watcher and run
// beside the rest of start-up; the first question for the preference waits for them, but no
// longer than firstAnswerMs after the watcher was made: a portal being started or a settings
// program slow to load does not hold the first window back, and what they answer later arrives
// as darkChanged.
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

    // How long after the watcher was made the first question waits for the reads at most.
    static constexpr int firstAnswerMs = 60;

    // Waits for the first reads when they have not answered yet, within firstAnswerMs.
    bool dark();

    // Starts listening; changes arrive as darkChanged.
    void start();

signals:
    void darkChanged(bool dark);

private slots:
    void takePortalSetting(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void settle();
    std::optional<QString> readPortalScheme();
    // The portal's answer of a ReadOne or Read call, none when it has no colour scheme.
    static std::optional<QString> portalScheme(const QDBusMessage& reply);
    // Takes a portal answer that came after the first question.
    void takeLatePortal(const QDBusMessage& reply);
    // The answer of a settings read, when it came within the first wait; one that comes later
    // is taken then.
    std::optional<QString> settingAnswer(bool scheme);
    int waitLeftMs() const;
    QDBusMessage portalCall(const QString& method) const;
    void readMonitor();
    void take(const QString& line);
    void decide();

    Sources m_sources;
    std::optional<QString> m_override;
    bool m_portal = false;
    std::optional<QString> m_colorScheme;
    std::optional<QString> m_themeName;
    bool m_dark = false;
    // The first reads, started by the constructor and taken by settle().
    std::optional<QDBusPendingCall> m_portalRead;
    QProcess* m_schemeRead = nullptr;
    QProcess* m_themeRead = nullptr;
    bool m_settled = false;
    bool m_started = false;
    QElapsedTimer m_asked;
    QProcess* m_monitor = nullptr;
    QByteArray m_pending;
};

} // namespace vantora
