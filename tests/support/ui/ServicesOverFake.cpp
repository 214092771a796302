/*
 * Builds the program's services for a test and winds them down again. The constructor points all
 * three endpoints at one fake server, and the destructor waits for pending work through
 * settleServices before the members go.
 */
#include "support/ui/ServicesOverFake.h"

#include <QCoreApplication>
#include <QEvent>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/CompetitorStore.h"
#include "appstore/SearchTopStore.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "scoring/PopularityStore.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"

namespace vantora::test {

// The header declares the server ahead of the services, so its address exists when they are built,
// and it outlives them.
ServicesOverFake::ServicesOverFake()
    : services(std::make_unique<AppServices>(
          ModelContainer::inMemory(Schema::current()),
          std::make_unique<UserDefaults>(TestHome::path() + QStringLiteral("/defaults.ini")),
          std::make_shared<MemoryStore>(),
          AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()})) {}

ServicesOverFake::~ServicesOverFake() {
    settleServices(*services);
}

void settleServices(AppServices& services) {
    // Outside an event loop deleteLater waits, so deletions already posted are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AnalysisSession& analysis = services.analysis();
    // Idle on several looks in a row: one finished step may start the next a turn later.
    int quiet = 0;
    waitUntil([&analysis, &quiet] {
        analysis.popularity().waitForDisk();
        analysis.searchTops().waitForDisk();
        const bool idle = !analysis.popularity().busy() && !analysis.searchTops().busy() &&
                          analysis.ranks().checking().isEmpty() &&
                          analysis.competitors().loading().isEmpty() &&
                          analysis.market().running().isEmpty() &&
                          analysis.appInfo().inFlight().isEmpty();
        // One busy look starts the count afresh: four idle looks and a busy one still leave five
        // to go.
        quiet = idle ? quiet + 1 : 0;
        return quiet >= 5;
    });
}

} // namespace vantora::test
