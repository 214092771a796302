#include "app/AppServices.h"

#include "app/AppUpdater.h"
#include "app/ArtworkSource.h"
#include "app/StartRequests.h"
#include "app/WindowModels.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/AppPaths.h"
#include "platform/InfoDictionary.h"
#include "platform/MotionPreference.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

AppServices::AppServices(const QString& storeFile)
    : AppServices(ModelContainer::open(Schema::current(), storeFile)) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store)
    : AppServices(std::move(store), nullptr) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store,
                         std::unique_ptr<UserDefaults> defaults)
    : m_store(std::move(store))
    , m_defaults(defaults ? std::move(defaults)
                          : std::make_unique<UserDefaults>(UserDefaults::standard()))
    , m_motion(std::make_unique<MotionPreference>(MotionPreference::reducedFromEnvironment()))
    , m_updater(std::make_unique<AppUpdater>(
          QUrl(InfoDictionary::string(QStringLiteral("VantoraUpdateFeedURL")).value_or(QString())),
          version()))
    , m_startRequests(std::make_unique<StartRequests>())
    , m_windowModels(std::make_unique<WindowModels>())
    , m_artwork(std::make_unique<ArtworkSource>())
    , m_mcpServer(std::make_unique<MCPServer>(version()))
    , m_mcpHost(std::make_unique<MCPHost>(*m_mcpServer, UserDefaults(m_defaults->filePath()))) {}

AppServices::~AppServices() = default;

QString AppServices::defaultStoreFile() {
    return AppPaths::inApplicationSupport(QStringLiteral("Vantora.store"));
}

QString AppServices::version() {
    const auto version = InfoDictionary::string(QStringLiteral("CFBundleShortVersionString"));
    return version && !version->isEmpty() ? *version : QStringLiteral("1.0");
}

QList<std::shared_ptr<TrackedApp>> AppServices::trackedApps() const {
    FetchDescriptor<TrackedApp> descriptor;
    descriptor.sortBefore = sortBy(&TrackedApp::lastUsed, SortOrder::Descending);
    return m_store->mainContext().fetch(descriptor);
}

} // namespace vantora
