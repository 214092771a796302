#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Observable.h"
#include "platform/UserDefaults.h"

namespace vantora {

// Tells the user when a newer version is out. It reads a small JSON feed over https,
// {"version": "1.2.0", "page": "https://…", "interval": 86400}, and only tells: it downloads and
// installs nothing. Once started it checks at once and then after the feed's interval (seconds)
// or a day; a check that fails (the network not up yet) is tried again sooner, backing off to an
// hour. An update a scheduled check finds is offered in the program's dialog only while the
// user's attention is on the program; otherwise the sidebar reminds of it quietly.
class AppUpdater : public Observable {
    Q_OBJECT

public:
    // How the user answered the dialog that offered an update.
    enum class Choice {
        // Opened the download page: the found version is taken care of.
        install,
        // "Skip This Version": never offered again by a scheduled check.
        skip,
        // "Remind Me Later": the sidebar keeps offering it.
        dismiss,
    };

    // A feed that is not https (plain http only to this machine) is never read. The skipped
    // version is kept in `defaults`.
    AppUpdater(QUrl feed, QString currentVersion, UserDefaults defaults, QObject* parent = nullptr);
    ~AppUpdater() override;

    // Whether a check may start now: a usable feed and no check under way.
    bool canCheckForUpdates() const { return m_canCheck; }
    // The newer version found by the last check that got an answer, until the user skips it or
    // opens its page; none when the last check found none.
    std::optional<QString> availableVersion() const { return m_availableVersion; }
    // Where the feed says the newer version is described; only an https page whose address
    // carries no user name or password, so the host shown is the host opened.
    std::optional<QUrl> releasePage() const { return m_releasePage; }
    // Why the last check got no usable answer; empty after one that did.
    QString lastError() const { return m_lastError; }
    // The version the user chose to skip; none before any.
    std::optional<QString> skippedVersion() const;

    // One check the user asked for; it offers a skipped version too. Failures end up in
    // lastError(), never thrown.
    QCoro::Task<void> checkForUpdates();
    // One check of the schedule: a skipped version counts as none, and a found update is
    // offered (updateOffered) only in immediate focus.
    QCoro::Task<void> checkOnSchedule();
    // Checks now, then after every check at the feed's interval or daily; after a failed check
    // sooner (retrySeconds).
    void startSchedule();
    // Seconds from one scheduled check to the next: the last feed's interval (kept between an
    // hour and a week) or a day.
    int scheduleSeconds() const { return m_scheduleSeconds; }
    // Seconds to the next scheduled check after the given number of failed checks in a row:
    // five minutes, doubling to an hour, and never longer than the schedule itself.
    int retrySeconds(int failuresInARow) const;
    // Seconds the schedule waits before the check now armed; none while nothing is armed.
    std::optional<int> armedSeconds() const { return m_armedSeconds; }
    bool isScheduled() const { return m_armedSeconds.has_value(); }

    // The longest fetch of the feed, however steadily its bytes come.
    static constexpr double fetchSeconds = 30;
    // The feed's connection, for tests that shorten its bounds.
    HttpClient& http() { return m_http; }
    // The longest version text a feed may give, and the pieces of its dotted form.
    static constexpr qsizetype longestVersion = 32;
    static constexpr qsizetype mostVersionParts = 4;

    // Asked when a scheduled check finds an update: whether the user's attention is on the
    // program now. Without it nothing is offered in a dialog.
    void setImmediateFocus(std::function<bool()> immediateFocus);
    // Whether the dialog shows a scheduled update itself: only in immediate focus. Otherwise
    // the sidebar's quiet reminder carries it.
    static bool showsScheduledUpdate(bool immediateFocus) { return immediateFocus; }

    // The user's answer to the offered update.
    void choose(Choice choice);

    // Dotted versions compared part by part as numbers, a missing part counting as 0; false
    // for text that is not such a version.
    static bool isNewer(const QString& candidate, const QString& current);

signals:
    // A scheduled check found the version while the user's attention is on the program: the
    // program's dialog offers it now.
    void updateOffered(const QString& version);

private:
    QCoro::Task<std::optional<QString>> check(bool honourSkip);
    void clearFound();
    void arm(int seconds);
    void disarm();
    void setCanCheck(bool value) { setIfChanged(m_canCheck, value); }

    QUrl m_feed;
    QString m_currentVersion;
    UserDefaults m_defaults;
    HttpClient m_http;
    bool m_feedUsable = false;
    bool m_canCheck = false;
    std::optional<QString> m_availableVersion;
    std::optional<QUrl> m_releasePage;
    QString m_lastError;
    std::function<bool()> m_immediateFocus;
    int m_scheduleSeconds = 24 * 60 * 60;
    bool m_scheduled = false;
    // Scheduled checks that failed since the last one that got a feed.
    int m_failuresInARow = 0;
    // The armed check runs on the program's clock, which tests replace with virtual time.
    Clock* m_timerClock = nullptr;
    Clock::TimerId m_timer = 0;
    std::optional<int> m_armedSeconds;
};

} // namespace vantora
