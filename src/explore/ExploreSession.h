#pragma once

#include <functional>
#include <optional>

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcorotask.h>

#include "appstore/SearchTop.h"
#include "explore/ExploreMode.h"
#include "explore/ExploreProgress.h"
#include "explore/ExploreSeed.h"
#include "model/ExploreResults.h"
#include "platform/CancellationToken.h"
#include "platform/Observable.h"

namespace vantora {

class AppStoreClient;
class ModelContainer;

// Runs niche explorations one at a time and keeps what the explore screens show while one runs:
// the latest status, a three-step checklist, and the exploration to open when it is saved. Lives
// on the main thread for the whole run of the program; the container and the client outlive it.
class ExploreSession : public Observable {
    Q_OBJECT

public:
    // Receives the top results of every search a "Keywords it ranks for" run reads.
    using TopSink = std::function<void(const QString& storefront, const QString& search,
                                       const SearchTop& top)>;

    ExploreSession(ModelContainer& container, AppStoreClient& client, QObject* parent = nullptr);
    ~ExploreSession() override;

    // Parses the typed text and starts a run, unless one is going on or the text is blank. A
    // "Keywords it ranks for" exploration of the same app and storefront saved within a day is
    // named in pendingOpen instead of running again.
    void start(const QString& text, const QString& storefront, ExploreMode mode);
    // Asks the run going on to stop; reports that arrive afterwards are dropped.
    void cancel();

    bool isRunning() const { return m_isRunning; }
    const QString& message() const { return m_message; }
    std::optional<int> done() const { return m_done; }
    std::optional<int> total() const { return m_total; }
    std::optional<int> currentStep() const { return m_currentStep; }
    const QMap<int, QString>& stepLog() const { return m_stepLog; }
    ExploreMode runningMode() const { return m_runningMode; }
    const std::optional<QString>& runningName() const { return m_runningName; }
    const std::optional<QString>& runningStorefront() const { return m_runningStorefront; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // Forgets the last failure once the user has seen it.
    void clearError() { setIfChanged(m_errorMessage, std::nullopt); }
    // The exploration the screens are to open; they set it back to absent when they do.
    const std::optional<QUuid>& pendingOpen() const { return m_pendingOpen; }
    void setPendingOpen(std::optional<QUuid> id);
    void setOnTop(TopSink onTop);

    // The checklist step a status message belongs to, by how it begins.
    static std::optional<int> stepIndex(const QString& message);
    // The name a finished exploration is saved under.
    static QString runName(const ExploreSeed& seed, const QString& typed,
                           const std::optional<QString>& about, ExploreMode mode);

signals:
    // The run's outcome has been taken in; isRunning is false again.
    void runEnded();

private:
    // What a run needs, taken on the main thread before it starts.
    struct Run {
        ExploreSeed seed;
        QString typed;
        QString storefront;
        ExploreMode mode = ExploreMode::niche;
        QMap<QString, QString> ownApps;
        QStringList followed;
        CancellationToken cancel;
    };
    // How a run ended: results, a cancellation, or a failure's sentence.
    struct Outcome {
        Run run;
        std::optional<ExploreResults> results;
        bool cancelled = false;
        QString failure;
    };

    // Holds the session weakly: once it is gone, the run's outcome is dropped.
    static QCoro::Task<void> execute(QPointer<ExploreSession> session, AppStoreClient* client,
                                     ExploreProgressSink progress, ExploreTopSink onTop, Run run);

    std::optional<QUuid> recentRankedFor(const QString& appId, const QString& storefront);
    QPair<QMap<QString, QString>, QStringList> ownAppsAndFollowed(const QString& storefront);
    void report(const ExploreProgress& progress);
    void finish(const Outcome& outcome);
    ExploreProgressSink progressSink();
    ExploreTopSink topSink(const QString& storefront);

    bool m_isRunning = false;
    QString m_message;
    std::optional<int> m_done;
    std::optional<int> m_total;
    std::optional<int> m_currentStep;
    QMap<int, QString> m_stepLog;
    ExploreMode m_runningMode = ExploreMode::niche;
    std::optional<QString> m_runningName;
    std::optional<QString> m_runningStorefront;
    std::optional<QString> m_errorMessage;
    std::optional<QUuid> m_pendingOpen;
    ModelContainer& m_container;
    AppStoreClient& m_client;
    std::optional<CancellationToken> m_cancel;
    TopSink m_onTop;
};

} // namespace vantora
