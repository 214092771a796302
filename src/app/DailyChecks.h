#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

namespace vantora {

class AnalysisRun;
class DailyCheckSteps;
class TrackedApp;

// Keeps the tracked data fresh while a main window is open and someone is signed in: one chain
// of checks at once, then again six hours after each chain ends.
class DailyChecks : public QObject {
    Q_OBJECT

public:
    // The app list is read afresh for every chain, so apps added or removed since the last one
    // are never missed or revisited.
    using AppList = std::function<QList<std::shared_ptr<TrackedApp>>()>;

    static constexpr double intervalSeconds = 21600;

    DailyChecks(DailyCheckSteps& steps, AppList apps, QObject* parent = nullptr);
    ~DailyChecks() override;

    // Signing in starts the schedule at once; signing out ends it. The same state again
    // changes nothing.
    void setSignedIn(bool signedIn);
    // Ends the schedule for good (the window closes).
    void stop();

    // One chain: App Store Connect, then each app's storefronts in turn, then the watched apps.
    // A cancelled token ends it at the next step: the steps and the app list belong to a window
    // that may have closed while a step waited on the network.
    static QCoro::Task<void> runChecks(DailyCheckSteps* steps, AppList apps,
                                       CancellationToken token = {});

    // The app's newest run in a storefront, codes compared without case; null without one.
    static std::shared_ptr<AnalysisRun> latestRun(const TrackedApp& app, const QString& storefront);

signals:
    // A chain has ended; tests and the status line wait for it.
    void chainFinished();

private:
    static QCoro::Task<void> schedule(DailyChecks* self, CancellationToken token);
    void restart();

    DailyCheckSteps& m_steps;
    AppList m_apps;
    bool m_signedIn = false;
    CancellationToken m_token;
};

} // namespace vantora
