#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusMessage;
class QDBusVariant;
class QProcess;

namespace vantora {

// Follows the desktop's light or dark preference while the program runs. The desktop portal's
// colour-scheme setting comes first (GNOME, KDE and others answer it), asked over the bus with no
// process started; only where the bus says there is no portal is the GNOME settings program read
// and its monitor listened to, and only where settings are kept for it to read: without any it
// would say its defaults, a light desktop, and each run of it costs a start-up of its own. With
// the VANTORA_APPEARANCE override nothing is asked and the first answer stays. The portal is asked
// when the watcher is made and answers beside the rest of start-up; the first question for the
// preference waits for it, but no longer than firstAnswerMs after the watcher was made, and for
// the settings program no longer than firstAnswerMs after it was started: a portal being started
// or a settings program slow to load does not hold the first window back, and what they answer
// later arrives as darkChanged.
class AppearanceWatcher : public QObject {
    Q_OBJECT

public:
    // How long after the watcher was made the first question waits for the reads at most.
    static constexpr int firstAnswerMs = 60;
    // How long a question to the portal may take at all; a late portal's theme, asked beside
    // its scheme, is waited for that long.
    static constexpr int portalCallMs = 1000;

    // Where the preference is read: the settings program (empty means the one on the PATH), the
    // portal's service on a bus, and the files the settings program keeps its settings in, of
    // which one must exist for it to be read (none named: it is read all the same).
    struct Sources {
        QString settingsTool;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
        QStringList settingsStores;
        // The first question's wait; tests that check an answer in time give a long one, so a
        // loaded machine cannot make the fake answer late.
        int firstAnswerWaitMs = firstAnswerMs;
    };

    // Reads the session bus's portal and the installed settings program over this computer's
    // settings stores.
    AppearanceWatcher();
    explicit AppearanceWatcher(Sources sources);
    ~AppearanceWatcher() override;

    // Waits for the first reads when they have not answered yet, within firstAnswerMs.
    bool dark();

    // Starts listening; changes arrive as darkChanged. The settings program's monitor is a
    // process of its own, so this waits until the first window is on screen.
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
    // The theme's name as the portal says it, when it answers within waitMs.
    std::optional<QString> readPortalTheme(int waitMs);
    // Starts one of the settings program's reads, where it has settings to read.
    void startSettingRead(bool scheme);
    // The answer of a settings read, when it came within waitMs; one that comes later is taken
    // then.
    std::optional<QString> settingAnswer(bool scheme, int waitMs);
    int waitLeftMs() const;
    int settingWaitLeftMs() const;
    QDBusMessage portalCall(const QString& method, const QString& group = {},
                            const QString& key = {}) const;
    void readMonitor();
    void take(const QString& line);
    void decide();

    Sources m_sources;
    std::optional<QString> m_override;
    bool m_portal = false;
    // The portal had not answered by the first question; its answer is taken when it comes.
    bool m_portalLate = false;
    std::optional<QString> m_colorScheme;
    std::optional<QString> m_themeName;
    bool m_dark = false;
    // The first reads, started by the constructor and taken by settle().
    std::optional<QDBusPendingCall> m_portalRead;
    std::optional<QDBusPendingCall> m_portalThemeRead;
    QProcess* m_schemeRead = nullptr;
    QProcess* m_themeRead = nullptr;
    bool m_settled = false;
    bool m_started = false;
    QElapsedTimer m_asked;
    QElapsedTimer m_settingsAsked;
    QProcess* m_monitor = nullptr;
    QByteArray m_pending;
};

} // namespace vantora
