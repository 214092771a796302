#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include "connect/ASCApp.h"
#include "connect/ASCCapabilities.h"
#include "connect/ASCClient.h"
#include "connect/ASCCredentials.h"
#include "connect/ASCListing.h"
#include "platform/Observable.h"
#include "platform/UserDefaults.h"
#include "reports/DailyMetric.h"
#include "reports/FinanceData.h"
#include "reports/FinanceReport.h"
#include "reports/PerformancePeriod.h"
#include "reports/PerformanceFile.h"
#include "reports/PerformanceReport.h"
#include "reports/ReportCache.h"

namespace vantora {

class AppStoreClient;
class ModelContainer;
class ModelContext;
class SecretStore;
class TrackedApp;

// The App Store Connect connection of the whole program: the connected key and its client, the
// account's apps, what the key may do, and each tracked app's listing refresh, report set-up,
// performance figures and built reports. The program keeps one on the main thread; every window,
// menu command and the assistant share it. Windows start its tasks without awaiting them, so
// every task holds a Guard taken at its start and, after each wait, touches the session only
// when the guard still holds it: a task that outlives its session ends there, touching nothing
// (awaited work is given copies, never the session's members). Unattended operations never
// throw: they leave their failure in the per-app state. Work that finishes after a disconnect or
// a newer connect drops its result.
class ASCSession : public Observable {
    Q_OBJECT

public:
    // The observed fields, each told by fieldChanged() when it really changes.
    enum class Field {
        credentials,
        capabilities,
        apps,
        isLoadingApps,
        appsError,
        refreshing,
        refreshErrors,
        keyRejected,
        reportSetup,
        client,
        performance,
        performanceVersion,
        builtReports,
        lastReport,
        buildingReports,
        finance,
        performanceState,
        pendingReports,
    };
    Q_ENUM(Field)

    // Where an app's analytics report requests stand.
    struct ReportSetup {
        enum class Kind { requested, failed, requesting, active, needsAdmin };
        Kind kind = Kind::active;
        // The request or creation date of `requested`.
        QDateTime date;
        // The sentence of `failed`.
        QString text;

        static ReportSetup requested(const QDateTime& date) { return {Kind::requested, date, {}}; }
        static ReportSetup failed(const QString& text) { return {Kind::failed, {}, text}; }
        static ReportSetup of(Kind kind) { return {kind, {}, {}}; }
        bool operator==(const ReportSetup& other) const;
    };

    // Where an app's performance sync stands.
    struct PerformanceState {
        enum class Kind { failed, idle, syncing };
        Kind kind = Kind::idle;
        QString text;

        static PerformanceState failed(const QString& text) { return {Kind::failed, text}; }
        static PerformanceState of(Kind kind) { return {kind, {}}; }
        bool operator==(const PerformanceState& other) const;
    };

    // A report built from one version of an app's metrics; absent when there were no rows.
    struct BuiltReport {
        qint64 version = 0;
        std::optional<PerformanceReport> report;
        bool operator==(const BuiltReport& other) const = default;
    };

    struct Options {
        QUrl baseURL = ASCClient::defaultBaseURL();
        // Empty for the cache's default folder.
        QString reportRoot;
    };

    static constexpr double staleListingSeconds = 21600;
    static constexpr double requestAgainSeconds = 604800;
    static constexpr double recentRequestSeconds = 172800;
    static constexpr double syncAgainSeconds = 21600;

    // Builds the connection from the key in the secret store and the cached capabilities;
    // sends nothing. The container and the store must outlive the session.
    ASCSession(ModelContainer& container, std::shared_ptr<SecretStore> secrets,
               UserDefaults defaults, Options options);
    ~ASCSession() override;

    // Ends the requests of the session's client, as cancelled, while the session is whole; the
    // publish center asks through the same client, so the owner calls it first as it goes. The
    // session's own end calls it too.
    void endRequests();

    // Takes the stored key when the session has none: the keyring may answer only after the
    // session was made (a slow or late Secret Service). Reads the secret store's memory.
    void readStoredKeyAgain();

    const std::optional<ASCCredentials>& credentials() const { return m_credentials; }
    bool isConnected() const { return m_credentials.has_value(); }
    const std::optional<ASCCapabilities>& capabilities() const { return m_capabilities; }
    const QList<ASCApp>& apps() const { return m_apps; }
    bool isLoadingApps() const { return m_isLoadingApps; }
    const std::optional<QString>& appsError() const { return m_appsError; }
    const QSet<QString>& refreshing() const { return m_refreshing; }
    const QMap<QString, QString>& refreshErrors() const { return m_refreshErrors; }
    bool keyRejected() const { return m_keyRejected; }
    const QMap<QString, ReportSetup>& reportSetup() const { return m_reportSetup; }
    const std::shared_ptr<ASCClient>& client() const { return m_client; }
    const ReportCache& reportCache() const { return m_reportCache; }
    const QMap<QString, QList<DailyMetric>>& performance() const { return m_performance; }
    const QMap<QString, qint64>& performanceVersion() const { return m_performanceVersion; }
    const QMap<QString, BuiltReport>& builtReports() const { return m_builtReports; }
    const QSet<QString>& buildingReports() const { return m_buildingReports; }
    const QMap<QString, FinanceData>& finance() const { return m_finance; }
    const QMap<QString, PerformanceState>& performanceState() const { return m_performanceState; }
    const QMap<QString, QStringList>& pendingReports() const { return m_pendingReports; }

    // Connects a new key: its client reads the app list and probes the capabilities, the key is
    // kept in the secret store, and only then does the session change; then every listing is
    // refreshed, forced. Throws the validation error, the client's ASCError or the store's
    // failure, leaving everything as it was; CancelledError when a disconnect or a newer connect
    // overtook it.
    QCoro::Task<void> connect(ASCCredentials credentials);
    // Forgets the key and what came from it; figures and the report cache stay.
    void disconnect();
    QCoro::Task<void> loadApps();
    // The daily entry: the app list, then every listing, unforced. Without a key it first waits
    // for the keyring's answer about one, and unmarks the connected apps only when the keyring
    // says none is kept.
    QCoro::Task<void> refresh();
    void storeCapabilities(const std::optional<ASCCapabilities>& capabilities);

    QCoro::Task<void> refreshListing(QString appId, bool force);
    QCoro::Task<void> refreshListingByID(QString appId);
    QCoro::Task<void> refreshAllListings(bool force);
    // Records the listing as snapshots of the app and takes its identity fields; saves.
    void applyListing(const ASCListing& listing, const QString& bundleId, TrackedApp& app);
    // Tracks the account's app (or refreshes the one already tracked) with its listing, and
    // starts its report set-up. Throws ASCError::unauthorized without a client, the listing
    // read's failure, and any failure to look up the apps already tracked.
    QCoro::Task<std::shared_ptr<TrackedApp>> importApp(ASCApp app, AppStoreClient* store);

    QCoro::Task<void> setupReports(QString appId, bool force);
    QCoro::Task<void> syncPerformance(QString appId, bool force);

    // root/app id/metrics.json; absent for an id that is not a safe file name.
    std::optional<QString> performanceFileURL(const QString& appId) const;
    void loadPerformanceFile(const QString& appId);
    // The same, with the file read and decoded on a worker, so that a screen opening never waits
    // for a file that grows with every day of reports; the figures arrive as a change.
    QCoro::Task<void> readPerformanceFile(QString appId);
    // Builds the app's report of the period off the main thread, unless a current one exists or
    // one is being built; a report whose metrics changed meanwhile is dropped.
    QCoro::Task<void> buildReports(QString appId, PerformancePeriod period);
    std::optional<PerformanceReport> cachedReport(const QString& appId,
                                                  PerformancePeriod period) const;
    // The current built report, else one built here and now (not kept).
    std::optional<PerformanceReport> performanceReport(const QString& appId,
                                                       PerformancePeriod period) const;
    std::optional<PerformanceReport> lastReport(const QString& appId) const;
    std::optional<FinanceReport> financeReport(const QString& appId,
                                               PerformancePeriod period) const;
    static QString reportKey(const QString& appId, PerformancePeriod period);

    // Replaces the whole map, advancing the version of every app whose rows differ.
    void setPerformance(QMap<QString, QList<DailyMetric>> performance);

signals:
    void fieldChanged(vantora::ASCSession::Field field);

private:
    // What each task holds across its waits to learn whether the session is still there.
    using Guard = QPointer<ASCSession>;

    // Stores a whole new value; tells observers only when it differs.
    template<typename T, typename V>
    void assign(Field field, T& member, V&& value) {
        if (member == value) {
            return;
        }
        member = std::forward<V>(value);
        touched(field);
    }
    // An in-place edit of a map or set, which always tells observers.
    void touched(Field field);

    ModelContext& context() const;
    // The tracked app with that id; throws the store's Error when it cannot be read.
    std::shared_ptr<TrackedApp> trackedApp(const QString& appId) const;
    // The same, with a store that cannot be read counting as no app.
    std::shared_ptr<TrackedApp> findTrackedApp(const QString& appId) const;
    // The tracked apps that pass the filter (all without one); none when the store cannot be
    // read.
    QList<std::shared_ptr<TrackedApp>>
    fetchTrackedApps(std::function<bool(const TrackedApp&)> filter) const;
    // Saves the main context, dropping a failure: the changes stay for its next save.
    void saveQuietly();
    // The connection has not changed since `generation` was read.
    bool current(quint64 generation) const { return generation == m_generation; }
    // After a superseded connect wrote its key, puts the store back to the session's key.
    QCoro::Task<void> restoreStoredKey();
    // A client for the key; none without a key or for one that does not parse.
    std::shared_ptr<ASCClient> clientFor(const std::optional<ASCCredentials>& credentials) const;
    void setPerformanceEntry(const QString& appId, QList<DailyMetric> metrics);
    void applyPerformanceFile(const QString& appId, const PerformanceFile& file);
    // Writes the app's figures beside its reports (an id that names no file has none); the
    // reason, also noted in OwnFileSaves, when they could not be written.
    std::optional<QString> writePerformanceFile(const QString& appId, const QStringList& pending,
                                                const QList<DailyMetric>& metrics,
                                                const FinanceData& finance);
    void noteFailure(const std::exception_ptr& failure);
    bool capabilitiesRefuseReports() const;

    ModelContainer& m_container;
    std::shared_ptr<SecretStore> m_secrets;
    UserDefaults m_defaults;
    Options m_options;
    // Moves on every connect that takes effect and every disconnect; work holding an older
    // value belongs to a connection that is gone.
    quint64 m_generation = 0;
    // Counts connect attempts, so an older attempt knows a newer one overtook it.
    quint64 m_connectAttempt = 0;

    std::optional<ASCCredentials> m_credentials;
    std::optional<ASCCapabilities> m_capabilities;
    QList<ASCApp> m_apps;
    bool m_isLoadingApps = false;
    std::optional<QString> m_appsError;
    QSet<QString> m_refreshing;
    QMap<QString, QString> m_refreshErrors;
    bool m_keyRejected = false;
    QMap<QString, ReportSetup> m_reportSetup;
    std::shared_ptr<ASCClient> m_client;
    ReportCache m_reportCache;
    QMap<QString, QList<DailyMetric>> m_performance;
    QMap<QString, qint64> m_performanceVersion;
    QMap<QString, BuiltReport> m_builtReports;
    QMap<QString, PerformanceReport> m_lastReport;
    QSet<QString> m_buildingReports;
    // The performance files workers are reading, by app; a second reader awaits the same one.
    QMap<QString, QFuture<std::optional<PerformanceFile>>> m_readingPerformance;
    QMap<QString, FinanceData> m_finance;
    QMap<QString, PerformanceState> m_performanceState;
    QMap<QString, QStringList> m_pendingReports;
};

// Whether the app's listing was never read or was read more than six hours ago.
bool listingIsStale(const TrackedApp& app);

} // namespace vantora
