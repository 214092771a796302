#include "app/AppServices.h"

#include "model/Schema.h"
#include "platform/AppPaths.h"
#include "platform/MotionPreference.h"
#include "platform/persistence/ModelContainer.h"

namespace vantora {

AppServices::AppServices(const QString& storeFile)
    : AppServices(ModelContainer::open(Schema::current(), storeFile)) {}

AppServices::AppServices(std::unique_ptr<ModelContainer> store)
    : m_store(std::move(store)),
      m_motion(std::make_unique<MotionPreference>(MotionPreference::reducedFromEnvironment())) {}

AppServices::~AppServices() = default;

QString AppServices::defaultStoreFile() {
    return AppPaths::inApplicationSupport(QStringLiteral("Vantora.store"));
}

} // namespace vantora
