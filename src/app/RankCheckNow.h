#pragma once

#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/Observable.h"

namespace vantora {

class DailyCheckSteps;
class TrackedApp;

// The "Check Ranks Now" command: the app's storefronts one after the other. While one check of
// an app runs, asking again does nothing, so pressing twice runs one check.
class RankCheckNow : public Observable {
    Q_OBJECT

public:
    explicit RankCheckNow(DailyCheckSteps& steps, QObject* parent = nullptr);

    bool isChecking(const QString& appId) const { return m_running.contains(appId); }
    // Starts the check and returns at once; false when one of the app is already running.
    bool start(const std::shared_ptr<TrackedApp>& app);

signals:
    void finished(const QString& appId);

private:
    static QCoro::Task<void> run(RankCheckNow* self, QString appId, QStringList storefronts);

    DailyCheckSteps& m_steps;
    QSet<QString> m_running;
};

} // namespace vantora
