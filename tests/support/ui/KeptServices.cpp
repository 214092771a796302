/*
 * Holds services in one static list until the test program ends them; a null pointer is not kept.
 */
#include "support/ui/KeptServices.h"

#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include "app/AppServices.h"
#include "support/ui/ServicesOverFake.h"

namespace vantora::test {

namespace {

std::vector<std::unique_ptr<AppServices>>& kept() {
    static std::vector<std::unique_ptr<AppServices>> services;
    return services;
}

} // namespace

void keepToTheEnd(std::unique_ptr<AppServices> services) {
    if (services) {
        kept().push_back(std::move(services));
    }
}

void endKeptServices() {
    std::vector<std::unique_ptr<AppServices>>& services = kept();
    // All services settle before the first one is destroyed.
    for (const auto& held : services) {
        settleServices(*held);
    }
    while (!services.empty()) {
        services.pop_back();
        // Deferred deletions run after each removal, so they are done before the next service
        // goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace vantora::test
