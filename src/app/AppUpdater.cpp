/*
 * Reads a version feed, compares its version with the running one and keeps what it found for the
 * views. Manual and scheduled checks both go through check(), which lets one run at a time and
 * records its outcome in m_lastError and the found version and page. The scheduled path then reads
 * m_lastError to choose the next delay and arms a single timer, whose firing starts the next
 * round. A failed check leaves an earlier found version in place.
 */
#include "app/AppUpdater.h"

#include <algorithm>
#include <cmath>

#include <QJsonObject>

#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "platform/JsonDecode.h"
#include "platform/LinkRules.h"
#include "platform/UrlPolicy.h"

namespace vantora {

namespace {

// Gives none as soon as one piece is no plain number: "1.2.0" becomes 1, 2, 0, while "1..2" and
// "1.x" give none.
std::optional<QList<qint64>> versionParts(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    QList<qint64> parts;
    for (const QString& piece : pieces) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok);
        // toLongLong also accepts a sign or leading blanks, so the first character must be a
        // digit: "+1" is refused here.
        if (!ok || value < 0 || piece.isEmpty() || !piece.at(0).isDigit()) {
            return std::nullopt;
        }
        parts.append(value);
    }
    return parts;
}

QString skippedVersionKey() {
    return QStringLiteral("VantoraSkippedUpdateVersion");
}

// A dotted version of at most a few short numeric parts: anything longer is no version this
// program ever shows or keeps.
bool isVersionText(const QString& text) {
    if (text.isEmpty() || text.size() > AppUpdater::longestVersion) {
        return false;
    }
    const QStringList pieces = text.split(QLatin1Char('.'));
    if (pieces.size() > AppUpdater::mostVersionParts) {
        return false;
    }
    for (const QString& piece : pieces) {
        // Nine digits at most keep each part far below the limit of the qint64 it is later parsed
        // into.
        if (piece.isEmpty() || piece.size() > 9) {
            return false;
        }
        for (const QChar c : piece) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
        }
    }
    return true;
}

// Only an https page is opened, and only one whose address names no user: in
// "https://support.example@other.host/" the host is the part after the "@".
bool isReleasePage(const QUrl& page) {
    return page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty() &&
           page.userInfo().isEmpty() && LinkRules::isWebLink(page);
}

// The feed's interval in whole seconds, kept between an hour and a week; a day without one.
int scheduleSecondsOf(const QJsonValue& interval) {
    constexpr double hour = 60 * 60;
    constexpr double week = 7 * 24 * hour;
    if (!interval.isDouble() || !std::isfinite(interval.toDouble())) {
        return 24 * 60 * 60;
    }
    // Clamping comes before the cast, since converting a double beyond int's range is undefined.
    // An interval of 60 becomes 3600, and 1e12 becomes 604800.
    return static_cast<int>(std::clamp(std::round(interval.toDouble()), hour, week));
}

} // namespace

AppUpdater::AppUpdater(QUrl feed, QString currentVersion, UserDefaults defaults, QObject* parent)
    : Observable(parent)
    , m_feed(std::move(feed))
    , m_currentVersion(std::move(currentVersion))
    , m_defaults(std::move(defaults))
    , m_feedUsable(UrlPolicy::isAllowed(m_feed)) {
    // Plain http is opened up for this one feed address, and only when its host is this machine.
    if (m_feedUsable && UrlPolicy::isLoopbackHost(m_feed.host())) {
        m_http.allowPlainHttpToLoopbackFor(m_feed);
    }
    m_http.setDefaultTimeout(fetchSeconds);
    // A feed that sends a byte now and then is never silent for long: the whole fetch is
    // bounded too.
    m_http.setDefaultDeadline(fetchSeconds);
    m_http.setDefaultMaxBodyBytes(64 * 1024);
    m_canCheck = m_feedUsable;
}

AppUpdater::~AppUpdater() {
    // The armed callback holds this object's bare pointer, so the timer must not outlive it.
    disarm();
}

int AppUpdater::retrySeconds(int failuresInARow) const {
    constexpr int first = 5 * 60;
    constexpr int longest = 60 * 60;
    int seconds = first;
    // One failure gives 300 seconds, then 600, 1200 and 2400; a fifth reaches 4800 and is cut to
    // 3600 below. The loop stops once the limit is reached, so a long run of failures can't
    // overflow the int.
    for (int failure = 1; failure < failuresInARow && seconds < longest; ++failure) {
        seconds *= 2;
    }
    return std::min({seconds, longest, m_scheduleSeconds});
}

void AppUpdater::arm(int seconds) {
    // At most one timer is armed, so a new delay replaces the old one.
    disarm();
    // The clock is remembered because disarm() must stop the timer on the clock that started it,
    // even if the current one has changed since.
    m_timerClock = &Clock::current();
    m_armedSeconds = seconds;
    m_timer = m_timerClock->startTimer(seconds, [this] {
        // A fired timer is forgotten before the check starts. The check ends in arm(), whose
        // disarm() would otherwise stop an id that is already spent.
        m_timer = 0;
        m_timerClock = nullptr;
        m_armedSeconds.reset();
        fireAndForget(checkOnSchedule());
    });
}

void AppUpdater::disarm() {
    if (m_timerClock) {
        m_timerClock->stopTimer(m_timer);
    }
    m_timerClock = nullptr;
    m_timer = 0;
    m_armedSeconds.reset();
}

bool AppUpdater::isNewer(const QString& candidate, const QString& current) {
    const auto newer = versionParts(candidate);
    const auto old = versionParts(current);
    if (!newer || !old) {
        return false;
    }
    const qsizetype length = std::max(newer->size(), old->size());
    for (qsizetype i = 0; i < length; ++i) {
        // A missing part counts as 0, so "1.2" and "1.2.0" are equal and neither is newer. Parts
        // compare as numbers: "1.10" beats "1.9".
        const qint64 a = i < newer->size() ? newer->at(i) : 0;
        const qint64 b = i < old->size() ? old->at(i) : 0;
        if (a != b) {
            return a > b;
        }
    }
    return false;
}

std::optional<QString> AppUpdater::skippedVersion() const {
    return m_defaults.string(skippedVersionKey());
}

void AppUpdater::setImmediateFocus(std::function<bool()> immediateFocus) {
    m_immediateFocus = std::move(immediateFocus);
}

void AppUpdater::clearFound() {
    const BatchGuard batch(*this);
    setIfChanged(m_availableVersion, std::nullopt);
    setIfChanged(m_releasePage, std::nullopt);
}

void AppUpdater::choose(Choice choice) {
    switch (choice) {
    case Choice::skip:
        if (m_availableVersion) {
            // Stored before clearFound(), which empties the version being saved.
            m_defaults.setString(skippedVersionKey(), *m_availableVersion);
        }
        clearFound();
        break;
    case Choice::install:
        clearFound();
        break;
    case Choice::dismiss:
        break;
    }
}

void AppUpdater::startSchedule() {
    if (!m_feedUsable || m_scheduled) {
        return;
    }
    // Set before the first check, because checkOnSchedule() arms a follow-up only when this is
    // true. It also makes a second call do nothing.
    m_scheduled = true;
    fireAndForget(checkOnSchedule());
}

QCoro::Task<void> AppUpdater::checkForUpdates() {
    auto check = this->check(false);
    co_await std::move(check);
}

QCoro::Task<void> AppUpdater::checkOnSchedule() {
    auto check = this->check(true);
    const std::optional<QString> found = co_await std::move(check);
    // Without a focus callback the condition is false, so the found version stays in
    // availableVersion() and no signal is sent.
    if (found && showsScheduledUpdate(m_immediateFocus && m_immediateFocus())) {
        emit updateOffered(*found);
    }
    // A check called directly, with no schedule started, ends here and arms nothing.
    if (!m_scheduled) {
        co_return;
    }
    // A failed check (the network not up yet at the start) comes again soon; a feed that
    // answered is asked again only after its interval.
    m_failuresInARow = m_lastError.isEmpty() ? 0 : m_failuresInARow + 1;
    arm(m_failuresInARow == 0 ? m_scheduleSeconds : retrySeconds(m_failuresInARow));
}

QCoro::Task<std::optional<QString>> AppUpdater::check(bool honourSkip) {
    if (!m_canCheck) {
        co_return std::nullopt;
    }
    setCanCheck(false);
    // Runs on every way out of the coroutine, exceptions included, so a failed check can't block
    // later ones.
    const ScopeExit allowAgain([this] { setCanCheck(true); });
    QString failure;
    std::optional<QString> found;
    try {
        auto request = m_http.get(m_feed);
        const HttpResponse response = co_await std::move(request);
        QJsonValue document;
        try {
            document = parseJson(response.body);
        } catch (const DecodingError&) {
            // Not JSON is not a feed, told below like any other wrong answer.
        }
        // The status is tested before the body, so an error page is reported by its status whether
        // or not it holds JSON.
        if (!response.isSuccess()) {
            failure = QStringLiteral("The update feed answered with status %1.").arg(response.status);
        } else if (!document.isObject() || !document.toObject().value(QStringLiteral("version")).isString()) {
            failure = QStringLiteral("The update feed sent something that is not an update feed.");
        } else if (!isVersionText(document.toObject().value(QStringLiteral("version")).toString())) {
            failure = QStringLiteral("The update feed named a version that is not a version number.");
        } else {
            const QJsonObject feed = document.toObject();
            const QString version = feed.value(QStringLiteral("version")).toString();
            const QUrl page(feed.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
            // Taken from every usable feed, even one without a newer version. A failed check keeps
            // the previous interval.
            m_scheduleSeconds = scheduleSecondsOf(feed.value(QStringLiteral("interval")));
            // The skip compares text, not numbers: skipping "1.3" does not cover "1.3.0". With
            // nothing skipped the optional is empty and equals no version.
            const bool skipped = honourSkip && skippedVersion() == version;
            if (isNewer(version, m_currentVersion) && !skipped) {
                const BatchGuard batch(*this);
                setIfChanged(m_availableVersion, std::optional<QString>(version));
                // An unfit or missing page doesn't hold back the version; it is then offered
                // without a page.
                setIfChanged(m_releasePage,
                             isReleasePage(page) ? std::optional<QUrl>(page) : std::nullopt);
                found = version;
            } else {
                clearFound();
            }
        }
    } catch (const Error& error) {
        failure = error.message();
    }
    // Empty after a usable feed, which is how checkOnSchedule() tells success from failure.
    setIfChanged(m_lastError, failure);
    co_return found;
}

} // namespace vantora
