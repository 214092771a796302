#include "app/AppUpdater.h"

#include <QJsonObject>

#include "platform/ScopeExit.h"
#include "platform/Error.h"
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

} // namespace

AppUpdater::AppUpdater(QUrl feed, QString currentVersion, QObject* parent)
    : Observable(parent)
    , m_feed(std::move(feed))
    , m_currentVersion(std::move(currentVersion))
    , m_feedUsable(UrlPolicy::isAllowed(m_feed)) {
    if (m_feedUsable && UrlPolicy::isLoopbackHost(m_feed.host())) {
        m_http.allowPlainHttpToLoopbackFor(m_feed);
    }
    m_http.setDefaultTimeout(30);
    m_http.setDefaultMaxBodyBytes(64 * 1024);
    m_canCheck = m_feedUsable;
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

void AppUpdater::skipAvailableVersion() {
    const BatchGuard batch(*this);
    setIfChanged(m_availableVersion, std::nullopt);
    setIfChanged(m_releasePage, std::nullopt);
}

QCoro::Task<void> AppUpdater::checkForUpdates() {
    if (!m_canCheck) {
        co_return;
    }
    setCanCheck(false);
    const ScopeExit allowAgain([this] { setCanCheck(true); });
    QString failure;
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
            const BatchGuard batch(*this);
            if (isNewer(version, m_currentVersion)) {
                setIfChanged(m_availableVersion, std::optional<QString>(version));
                setIfChanged(m_releasePage, LinkRules::isWebLink(page) ? std::optional<QUrl>(page)
                                                                       : std::nullopt);
            } else {
                skipAvailableVersion();
            }
        }
    } catch (const Error& error) {
        failure = error.message();
    }
    setIfChanged(m_lastError, failure);
}

} // namespace vantora
