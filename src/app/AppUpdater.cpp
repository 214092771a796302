#include "app/AppUpdater.h"

#include <algorithm>
#include <chrono>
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

std::optional<QList<qint64>> versionParts(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    QList<qint64> parts;
    for (const QString& piece : pieces) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok);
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

// The feed's interval in whole seconds, kept between an hour and a week; a day without one.
int scheduleSecondsOf(const QJsonValue& interval) {
    constexpr double hour = 60 * 60;
    constexpr double week = 7 * 24 * hour;
    if (!interval.isDouble() || !std::isfinite(interval.toDouble())) {
        return 24 * 60 * 60;
    }
    return static_cast<int>(std::clamp(std::round(interval.toDouble()), hour, week));
}

} // namespace

AppUpdater::AppUpdater(QUrl feed, QString currentVersion, UserDefaults defaults, QObject* parent)
    : Observable(parent)
    , m_feed(std::move(feed))
    , m_currentVersion(std::move(currentVersion))
    , m_defaults(std::move(defaults))
    , m_feedUsable(UrlPolicy::isAllowed(m_feed)) {
    if (m_feedUsable && UrlPolicy::isLoopbackHost(m_feed.host())) {
        m_http.allowPlainHttpToLoopbackFor(m_feed);
    }
    m_http.setDefaultTimeout(30);
    m_http.setDefaultMaxBodyBytes(64 * 1024);
    m_canCheck = m_feedUsable;
    m_schedule.setSingleShot(true);
    QObject::connect(&m_schedule, &QTimer::timeout, this,
                     [this] { fireAndForget(checkOnSchedule()); });
}

AppUpdater::~AppUpdater() = default;

bool AppUpdater::isNewer(const QString& candidate, const QString& current) {
    const auto newer = versionParts(candidate);
    const auto old = versionParts(current);
    if (!newer || !old) {
        return false;
    }
    const qsizetype length = std::max(newer->size(), old->size());
    for (qsizetype i = 0; i < length; ++i) {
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
    if (found && showsScheduledUpdate(m_immediateFocus && m_immediateFocus())) {
        emit updateOffered(*found);
    }
    if (m_scheduled) {
        m_schedule.start(std::chrono::seconds(m_scheduleSeconds));
    }
}

QCoro::Task<std::optional<QString>> AppUpdater::check(bool honourSkip) {
    if (!m_canCheck) {
        co_return std::nullopt;
    }
    setCanCheck(false);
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
        if (!response.isSuccess()) {
            failure = QStringLiteral("The update feed answered with status %1.").arg(response.status);
        } else if (!document.isObject() || !document.toObject().value(QStringLiteral("version")).isString()) {
            failure = QStringLiteral("The update feed sent something that is not an update feed.");
        } else {
            const QJsonObject feed = document.toObject();
            const QString version = feed.value(QStringLiteral("version")).toString();
            const QUrl page(feed.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
            m_scheduleSeconds = scheduleSecondsOf(feed.value(QStringLiteral("interval")));
            const bool skipped = honourSkip && skippedVersion() == version;
            if (isNewer(version, m_currentVersion) && !skipped) {
                const BatchGuard batch(*this);
                setIfChanged(m_availableVersion, std::optional<QString>(version));
                setIfChanged(m_releasePage, LinkRules::isWebLink(page) ? std::optional<QUrl>(page)
                                                                       : std::nullopt);
                found = version;
            } else {
                clearFound();
            }
        }
    } catch (const Error& error) {
        failure = error.message();
    }
    setIfChanged(m_lastError, failure);
    co_return found;
}

} // namespace vantora
