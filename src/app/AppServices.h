#pragma once

#include <memory>

#include <QUrl>

#include <QList>
#include <QString>

namespace vantora {

class ASCSession;
class AccountSession;
class AnalysisSession;
class AppDataSource;
class AppUpdater;
class ConfirmationTokens;
class ArtworkSource;
class DraftStore;
class ExploreSession;
class PublishCenter;
class PublishLogStore;
class SecretServiceWatcher;
class SecretStore;
class SessionAnalysisAccess;
class SessionReportsAccess;
class MCPHost;
class MCPServer;
class ModelContainer;
class MotionPreference;
class StartRequests;
class TrackedApp;
class UserDefaults;
class WindowModels;

// The long-lived objects of one running program: the store and, beside it, the sessions the
// windows share. The program owns exactly one and hands it to each view by constructor, so no
// view reaches for a global. They are built in one fixed order, the store first, since
// everything after it may read it.
class AppServices {
public:
    // When the work the first window does not show starts: the keyring's first read and the
    // walk over the store's pages. At once, or when readKeyring() and the store's checkPages()
    // ask. The program asks once its first window is on screen, so that loading the keyring's
    // libraries and reading the whole store never hold up the first paint; meanwhile the read
    // counts as under way, so the window shows that it is reading the sign-in, as it would while
    // the keyring answers, and a write waits for the walk as it always does.
    enum class StartWork { atOnce, whenAsked };
    // Opens the store at the given file; throws the store's Error when it cannot be opened.
    AppServices(const QString& storeFile, StartWork start);
    // Over a store that is already open (tests use one in memory) and the given preferences,
    // the user's own when none are given.
    explicit AppServices(std::unique_ptr<ModelContainer> store);
    AppServices(std::unique_ptr<ModelContainer> store, std::unique_ptr<UserDefaults> defaults);
    // The same over the given secret store; the user's keyring, read once here, when none is
    // given. Tests pass one in memory so that no test reaches the keyring.
    AppServices(std::unique_ptr<ModelContainer> store, std::unique_ptr<UserDefaults> defaults,
                std::shared_ptr<SecretStore> secrets);
    // Where the outside services live; the real ones for every address left empty. Tests
    // point them at fakes on this machine.
    struct Endpoints {
        QUrl appStore;
        QUrl searchHints;
        QUrl appStoreConnect;
    };
    AppServices(std::unique_ptr<ModelContainer> store, std::unique_ptr<UserDefaults> defaults,
                std::shared_ptr<SecretStore> secrets, Endpoints endpoints);
    ~AppServices();

    // Lets the first read of the user's keyring go on when it waits to be asked; nothing
    // otherwise.
    void readKeyring();

    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The file the program keeps its store in, under Application Support.
    static QString defaultStoreFile();
    // The version the program reports: the information dictionary's short version, "1.0"
    // when it has none.
    static QString version();
    // The build number shown beside the version: the information dictionary's, "?" without.
    static QString build();
    // The update feed: the environment's VantoraUpdateFeedURL, else the same key in the
    // settings file; empty when neither names one.
    static QUrl updateFeed(const UserDefaults& defaults);

    ModelContainer& store() const { return *m_store; }
    UserDefaults& defaults() const { return *m_defaults; }
    // Whether views animate fully or with reduced motion; read from the environment at start.
    MotionPreference& motion() const { return *m_motion; }
    AppUpdater& updater() const { return *m_updater; }
    StartRequests& startRequests() const { return *m_startRequests; }
    WindowModels& windowModels() const { return *m_windowModels; }
    ArtworkSource& artwork() const { return *m_artwork; }
    AccountSession& account() const { return *m_account; }
    AnalysisSession& analysis() const { return *m_analysis; }
    ASCSession& asc() const { return *m_asc; }
    DraftStore& drafts() const { return *m_drafts; }
    PublishLogStore& publishLog() const { return *m_publishLog; }
    // Where the window and the assistant publish drafts and show reviews and options.
    PublishCenter& publishCenter() const { return *m_publishCenter; }
    ExploreSession& explore() const { return *m_explore; }
    AppDataSource& dataSource() const { return *m_dataSource; }
    // Serves the assistant tools over the data source and the prompts; every tool whose
    // sessions are given is registered.
    MCPServer& mcpServer() const { return *m_mcpServer; }
    // Built stopped; the program starts it by the user's setting once everything is in place.
    MCPHost& mcpHost() const { return *m_mcpHost; }

    // Every tracked app, the most recently used first: the list each window shows, read afresh.
    QList<std::shared_ptr<TrackedApp>> trackedApps() const;

private:
    AppServices(std::unique_ptr<ModelContainer> store, std::unique_ptr<UserDefaults> defaults,
                std::shared_ptr<SecretStore> secrets, Endpoints endpoints, StartWork start);
    void registerAssistantTools();
    void watchKeyring(StartWork start);

    std::unique_ptr<ModelContainer> m_store;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<MotionPreference> m_motion;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<StartRequests> m_startRequests;
    std::unique_ptr<WindowModels> m_windowModels;
    std::unique_ptr<ArtworkSource> m_artwork;
    std::shared_ptr<SecretStore> m_secrets;
    std::shared_ptr<AccountSession> m_account;
    std::unique_ptr<AnalysisSession> m_analysis;
    std::unique_ptr<ASCSession> m_asc;
    std::unique_ptr<DraftStore> m_drafts;
    std::unique_ptr<PublishLogStore> m_publishLog;
    std::unique_ptr<PublishCenter> m_publishCenter;
    std::unique_ptr<ExploreSession> m_explore;
    std::unique_ptr<ConfirmationTokens> m_confirmations;
    std::unique_ptr<AppDataSource> m_dataSource;
    std::unique_ptr<SessionAnalysisAccess> m_analysisAccess;
    std::unique_ptr<SessionReportsAccess> m_reportsAccess;
    std::unique_ptr<MCPServer> m_mcpServer;
    std::unique_ptr<MCPHost> m_mcpHost;
    // Present when the secrets live in the user's keyring.
    std::unique_ptr<SecretServiceWatcher> m_keyringWatcher;
};

} // namespace vantora
