#include "app/AppServices.h"

#include <utility>

#include <QPointer>

#include "account/AccountSession.h"
#include "account/SupabaseAuthClient.h"
#include "account/VantoraAPIClient.h"
#include "analysis/AnalysisSession.h"
#include "app/AppUpdater.h"
#include "app/ArtworkSource.h"
#include "app/SessionAnalysisAccess.h"
#include "app/SessionReportsAccess.h"
#include "app/StartRequests.h"
#include "app/WindowModels.h"
#include "assistant/AppDataSource.h"
#include "assistant/ConfirmationTokens.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MetadataPrompts.h"
#include "assistant/ToolCatalogue.h"
#include "connect/ASCCredentials.h"
#include "explore/ExploreSession.h"
#include "model/AppSettings.h"
#include "model/KeychainStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/AppPaths.h"
#include "platform/InfoDictionary.h"
#include "platform/Keychain.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "platform/SecretServiceWatcher.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "reports/ASCSession.h"

namespace vantora {

namespace {

// The user's keyring with every item the sessions read, not read yet: the services start the
// read without waiting for it, so a keyring that does not answer never holds a window back.
std::shared_ptr<SecretStore> keyring() {
    return std::make_shared<KeychainStore>(
        KeychainStore::unread({AccountSession::deviceSecretKey(), AccountSession::accountEmailKey(),
                               AccountSession::deviceIdKey(), ASCCredentials::keychainItem()}),
        &Keychain::readItemAsync);
}

// Asks the keyring for what it could not answer yet, then lets the sign-in and the App Store
// Connect key follow what it holds. Either session may be gone by the answer.
QCoro::Task<void> askKeyring(std::shared_ptr<SecretStore> secrets,
                              std::weak_ptr<AccountSession> account, QPointer<ASCSession> asc) {
    if (const auto session = account.lock()) {
        co_await session->readStoredSignInAgain();
    }
    // Signed in already, the account asked nothing: the key may still be unread.
    co_await secrets->readAgain();
    if (asc) {
        asc->readStoredKeyAgain();
    }
}

AnalysisSession::Services analysisServices(const AppServices::Endpoints& endpoints,
                                           std::function<AppSettings()> settings) {
    AnalysisSession::Services services{.settings = std::move(settings)};
    if (!endpoints.appStore.isEmpty()) {
        services.endpoints.storeBaseUrl = endpoints.appStore;
    }
    if (!endpoints.searchHints.isEmpty()) {
        services.endpoints.hintsBaseUrl = endpoints.searchHints;
    }
    return services;
}

ASCSession::Options connectOptions(const AppServices::Endpoints& endpoints) {
    ASCSession::Options options;
    if (!endpoints.appStoreConnect.isEmpty()) {
        options.baseURL = endpoints.appStoreConnect;
    }
    return options;
}

} // namespace

QUrl AppServices::updateFeed(const UserDefaults& defaults) {
    const QString key = QStringLiteral("VantoraUpdateFeedURL");
    return QUrl(InfoDictionary::string(key).value_or(defaults.string(key).value_or(QString())));
}

AppServices::AppServices(const QString& storeFile, StartWork start)
    : AppServices(ModelContainer::open(Schema::current(), storeFile,
                                       start == StartWork::whenAsked
                                           ? ModelContainer::WalkStart::whenAsked
                                           : ModelContainer::WalkStart::atOnce),
                  nullptr, nullptr, Endpoints{}, start) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store)
    : AppServices(std::move(store), nullptr) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store,
                         std::unique_ptr<UserDefaults> defaults)
    : AppServices(std::move(store), std::move(defaults), nullptr) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store,
                         std::unique_ptr<UserDefaults> defaults,
                         std::shared_ptr<SecretStore> secrets)
    : AppServices(std::move(store), std::move(defaults), std::move(secrets), Endpoints{}) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store,
                         std::unique_ptr<UserDefaults> defaults,
                         std::shared_ptr<SecretStore> secrets, Endpoints endpoints)
    : AppServices(std::move(store), std::move(defaults), std::move(secrets), std::move(endpoints),
                  StartWork::atOnce) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store,
                         std::unique_ptr<UserDefaults> defaults,
                         std::shared_ptr<SecretStore> secrets, Endpoints endpoints, StartWork start)
    : m_store(std::move(store))
    , m_defaults(defaults ? std::move(defaults)
                          : std::make_unique<UserDefaults>(UserDefaults::standard()))
    , m_motion(std::make_unique<MotionPreference>(MotionPreference::reducedFromEnvironment()))
    , m_updater(std::make_unique<AppUpdater>(updateFeed(*m_defaults), version(),
                                             UserDefaults(m_defaults->filePath())))
    , m_startRequests(std::make_unique<StartRequests>())
    , m_windowModels(std::make_unique<WindowModels>())
    , m_artwork(std::make_unique<ArtworkSource>())
    , m_secrets(secrets ? std::move(secrets) : keyring())
    , m_account(AccountSession::create(makeAPIClient(), makeAuthClient(), m_secrets,
                                       &m_store->mainContext()))
    , m_analysis(std::make_unique<AnalysisSession>(
          *m_store, m_account,
          analysisServices(endpoints,
                           [defaults = m_defaults.get()] { return AppSettings::load(*defaults); })))
    , m_asc(std::make_unique<ASCSession>(*m_store, m_secrets, UserDefaults(m_defaults->filePath()),
                                         connectOptions(endpoints)))
    , m_drafts(std::make_unique<DraftStore>())
    , m_publishLog(std::make_unique<PublishLogStore>())
    , m_publishCenter(std::make_unique<PublishCenter>(
          *m_drafts, *m_publishLog, *m_defaults, [asc = m_asc.get()] { return asc->client(); },
          [asc = m_asc.get()](QString appId) {
              return asc->refreshListing(std::move(appId), true);
          }))
    , m_explore(std::make_unique<ExploreSession>(*m_store, m_analysis->lookupClient()))
    , m_confirmations(std::make_unique<ConfirmationTokens>())
    , m_dataSource(std::make_unique<AppDataSource>(*m_store, m_analysis->ranks(),
                                                   m_analysis->market(), *m_defaults))
    , m_analysisAccess(std::make_unique<SessionAnalysisAccess>(*m_analysis, *m_defaults))
    , m_reportsAccess(std::make_unique<SessionReportsAccess>(*m_asc))
    , m_mcpServer(std::make_unique<MCPServer>(version()))
    , m_mcpHost(std::make_unique<MCPHost>(*m_mcpServer, UserDefaults(m_defaults->filePath()))) {
    // Icons and screenshots are at the addresses the store's answers give: on this machine only
    // when the store is.
    m_artwork->allowLoopbackFor(m_analysis->lookupClient().endpoints().storeBaseUrl);
    m_dataSource->setAnalysis(m_analysisAccess.get());
    m_dataSource->setReports(m_reportsAccess.get());
    registerAssistantTools();
    if (std::dynamic_pointer_cast<KeychainStore>(m_secrets)) {
        watchKeyring(start);
    }
}

void AppServices::readKeyring() {
    if (const auto keychain = std::dynamic_pointer_cast<KeychainStore>(m_secrets)) {
        keychain->release();
    }
}

void AppServices::watchKeyring(StartWork start) {
    // The keyring is read beside the first window, and again as soon as a keyring that was not
    // up comes up, so a sign-in and a key kept there come back without the user's help.
    const auto read = [secrets = m_secrets, account = std::weak_ptr<AccountSession>(m_account),
                       asc = QPointer<ASCSession>(m_asc.get())] {
        fireAndForget(askKeyring(secrets, account, asc));
    };
    m_keyringWatcher = std::make_unique<SecretServiceWatcher>();
    QObject::connect(m_keyringWatcher.get(), &SecretServiceWatcher::appeared,
                     m_keyringWatcher.get(), read);
    if (start == StartWork::whenAsked) {
        std::static_pointer_cast<KeychainStore>(m_secrets)->hold();
    }
    read();
}

AppServices::~AppServices() {
    // A client's requests end, as cancelled, before anything they serve goes: the shared App
    // Store client serves the explore session too, and the App Store Connect client the publish
    // center, both of which go before the session that owns the client.
    m_analysis->endRequests();
    m_asc->endRequests();
    // A sign-in flow left on the account holds the account in turn; without this cut the two
    // would keep each other alive past the services.
    m_account->setSignInFlow(nullptr);
}

void AppServices::registerAssistantTools() {
    // The review and the options an assistant asks for become the publish center's observed
    // state, which the window shows when it watches it.
    PublishCenter* center = m_publishCenter.get();
    const auto openReview = [center](const ReviewRequest& request) {
        center->setReviewRequest(request);
    };
    const auto presentOptions = [center](const OptionsPresentation& presentation) {
        center->setPresentation(presentation);
    };
    for (const QString& name : mcpToolOrder()) {
        if (std::optional<MCPTool> tool =
                mcpToolTable(name, {*m_dataSource, *m_drafts, *m_publishLog, openReview,
                                    presentOptions, center, m_confirmations.get()})) {
            m_mcpServer->registerTool(std::move(*tool));
        }
    }
    for (MCPPrompt& prompt : MetadataTools::metadataPrompts()) {
        m_mcpServer->registerPrompt(std::move(prompt));
    }
    ModelContext& context = m_store->mainContext();
    m_mcpServer->setDamageCheck([&context] { return context.damage(); });
}

QString AppServices::defaultStoreFile() {
    return AppPaths::inApplicationSupport(QStringLiteral("Vantora.store"));
}

QString AppServices::version() {
    const auto version = InfoDictionary::string(QStringLiteral("CFBundleShortVersionString"));
    return version && !version->isEmpty() ? *version : QStringLiteral("1.0");
}

QString AppServices::build() {
    return InfoDictionary::string(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("?"));
}

QList<std::shared_ptr<TrackedApp>> AppServices::trackedApps() const {
    FetchDescriptor<TrackedApp> descriptor;
    descriptor.sortBefore = sortBy(&TrackedApp::lastUsed, SortOrder::Descending);
    return m_store->mainContext().fetch(descriptor);
}

} // namespace vantora
