/*
 * Foresees what the first restored window will show and starts reading its run early. The
 * constructor gives up at the first condition that fails, leaving no rows held; otherwise the rows
 * stay until release or until the account turns out to be signed out.
 */
#include "ui/shell/FirstScreenRead.h"

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "analysis/RunRows.h"
#include "app/AppServices.h"
#include "app/WindowSession.h"
#include "app/WindowSlots.h"
#include "app/WindowState.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/apppage/AppPageRules.h"

namespace vantora {

FirstScreenRead::FirstScreenRead(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    const QList<int> restored = WindowSlots(services.defaults()).restored();
    if (restored.isEmpty()) {
        return;
    }
    // Only the first slot counts: with slots 2 and 5 restored, the state of slot 2 is loaded.
    const WindowState state =
        WindowState::load(services.defaults(), WindowSession::prefixOf(restored.first()));
    if (!state.opensOnAppPage()) {
        return;
    }
    // A window that kept no section opens on the Plan.
    const RunTab section = state.restoredSection().value_or(RunTab::Plan);
    if (section != RunTab::Plan && section != RunTab::Keywords &&
        section != RunTab::Competitors) {
        return;
    }
    const std::shared_ptr<TrackedApp> app = state.chosenApp(services.trackedApps());
    if (!app) {
        return;
    }
    const std::shared_ptr<AnalysisRun> run = AppPageRules::currentRun(
        AppPageRules::runsHere(*app), services.analysis().lastRunID());
    if (!run) {
        return;
    }
    ModelContext& context = services.store().mainContext();
    std::shared_ptr<RunRows> rows = RunRows::of(run);
    // Rows already read, or that cannot be read aside, need no holding here.
    if (rows->isRead() || !rows->readsAside(context)) {
        return;
    }
    m_rows = std::move(rows);
    m_rows->readAhead(context);
    connect(&services.account(), &Observable::changed, this, &FirstScreenRead::followAccount);
    // The account may have settled before the connection was made, so its state is checked once
    // directly.
    followAccount();
}

FirstScreenRead::~FirstScreenRead() = default;

void FirstScreenRead::release() {
    // Drops this reference without stopping the read, unlike followAccount, so a view sharing the
    // rows keeps them.
    m_rows.reset();
}

void FirstScreenRead::followAccount() {
    const AccountSession& account = m_services.account();
    // While the keyring is awaited, or once someone is signed in, the read goes on.
    if (!m_rows || account.keyringWait() != AccountSession::KeyringWait::none ||
        account.isSignedIn()) {
        return;
    }
    m_rows->dropReadAhead();
    m_rows.reset();
}

} // namespace vantora
