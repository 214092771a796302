/*
 * Ties one window's model to its saver, its daily checks and the list of window models.
 * Construction registers the model and starts the saver; restore and runDailyChecks are separate
 * later calls.
 */
#include "app/WindowSession.h"

#include "app/AppServices.h"
#include "app/DailyChecks.h"
#include "app/WindowModel.h"
#include "app/WindowModels.h"
#include "app/WindowState.h"
#include "app/WindowStateSaver.h"

namespace vantora {

// The saver takes a reference to the model, so m_model must be declared before m_saver: members
// are built in that order and destroyed in reverse.
WindowSession::WindowSession(AppServices& services, int slot, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_prefix(prefixOf(slot))
    , m_model(std::make_unique<WindowModel>())
    , m_saver(std::make_unique<WindowStateSaver>(*m_model, services.defaults(), m_prefix)) {
    services.windowModels().add(m_model.get());
}

WindowSession::~WindowSession() = default;

void WindowSession::restore() {
    WindowState::load(m_services.defaults(), m_prefix).restore(*m_model, m_services.trackedApps());
}

void WindowSession::runDailyChecks(DailyCheckSteps& steps) {
    AppServices* services = &m_services;
    m_dailyChecks = std::make_unique<DailyChecks>(steps, [services] {
        return services->trackedApps();
    });
    // A sign-in reported before the checks existed was only kept in m_signedIn, so it is passed on
    // here.
    m_dailyChecks->setSignedIn(m_signedIn);
}

void WindowSession::setSignedIn(bool signedIn) {
    m_signedIn = signedIn;
    if (m_dailyChecks) {
        m_dailyChecks->setSignedIn(signedIn);
    }
}

} // namespace vantora
