#include "support/ui/ServicesOverFake.h"

#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "support/TestHome.h"

namespace vantora::test {

ServicesOverFake::ServicesOverFake()
    : services(std::make_unique<AppServices>(
          ModelContainer::inMemory(Schema::current()),
          std::make_unique<UserDefaults>(TestHome::path() + QStringLiteral("/defaults.ini")),
          std::make_shared<MemoryStore>(),
          AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()})) {}

ServicesOverFake::~ServicesOverFake() = default;

} // namespace vantora::test
