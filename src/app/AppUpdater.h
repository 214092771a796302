#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "platform/HttpClient.h"
#include "platform/Observable.h"

namespace vantora {

// Tells the user when a newer version is out. It reads a small JSON feed over https,
// {"version": "1.2.0", "page": "https://…"}, and only tells: it downloads and installs nothing.
class AppUpdater : public Observable {
    Q_OBJECT

public:
    // A feed that is not https (plain http only to this machine) is never read.
    AppUpdater(QUrl feed, QString currentVersion, QObject* parent = nullptr);
    ~AppUpdater() override;

    // Whether a check may start now: a usable feed and no check under way.
    bool canCheckForUpdates() const { return m_canCheck; }
    // The newer version found by the last check that got an answer; none when it found none.
    std::optional<QString> availableVersion() const { return m_availableVersion; }
    // Where the feed says the newer version is described; only a web page.
    std::optional<QUrl> releasePage() const { return m_releasePage; }
    // Why the last check got no usable answer; empty after one that did.
    QString lastError() const { return m_lastError; }

    // One check; failures end up in lastError(), never thrown.
    QCoro::Task<void> checkForUpdates();
    // The user dismissed the found version for now: it stays offered. Skipping clears it.
    void skipAvailableVersion();

    // Dotted versions compared part by part as numbers, a missing part counting as 0; false
    // for text that is not such a version.
    static bool isNewer(const QString& candidate, const QString& current);

private:
    void setCanCheck(bool value) { setIfChanged(m_canCheck, value); }

    QUrl m_feed;
    QString m_currentVersion;
    HttpClient m_http;
    bool m_feedUsable = false;
    bool m_canCheck = false;
    std::optional<QString> m_availableVersion;
    std::optional<QUrl> m_releasePage;
    QString m_lastError;
};

} // namespace vantora
