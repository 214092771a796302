#pragma once

#include <functional>
#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/Observable.h"

namespace vantora {

class AnalysisSession;
class TrackedApp;

// The "Check Ranks Now" command: the app's storefronts one after the other. While one check of
// an app runs, asking again does nothing, so pressing twice runs one check.
class RankCheckNow : public Observable {
    Q_OBJECT

public:
    // Checks one storefront of the app; reports its own failures and never throws.
    using Check = std::function<QCoro::Task<void>(QString appId, QString storefront)>;

    explicit RankCheckNow(Check check, QObject* parent = nullptr);
    // The session's own check of a storefront: today's ranks, then the competitors' snapshots.
    static Check ofSession(AnalysisSession& analysis);

    bool isChecking(const QString& appId) const { return m_running.contains(appId); }
    // Starts the check and returns at once; false when one of the app is already running.
    bool start(const std::shared_ptr<TrackedApp>& app);

signals:
    void finished(const QString& appId);

private:
    static QCoro::Task<void> run(RankCheckNow* self, QString appId, QStringList storefronts);

    Check m_check;
    QSet<QString> m_running;
};

} // namespace vantora
