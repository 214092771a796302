/*
 * Keeps a window's sheets and confirmations in step with the fields of its model and the account.
 * Each change of a watched field runs refresh(), which compares the field with the dialog held for
 * it and opens or closes that dialog. Closing a dialog writes back to its field, so the two agree
 * again whichever side began. Sheets are handled independently of each other, while confirmations
 * come one at a time. A confirmation's handler reads the answer, clears the field and only then
 * acts.
 */
#include "ui/shell/WindowPresenters.h"

#include <QDialog>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppRemoval.h"
#include "app/AppServices.h"
#include "app/Confirmations.h"
#include "app/SessionKeywordActions.h"
#include "app/TrackedAppLookup.h"
#include "app/WindowModel.h"
#include "app/WindowRemovals.h"
#include "model/Exploration.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "tracking/WatchStore.h"
#include "ui/kit/AlertSheet.h"
#include "ui/shell/ScreenFactory.h"
#include "platform/RefreshLog.h"

namespace vantora {

WindowPresenters::WindowPresenters(ScreenContext context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    // These are the model fields that refresh() reads; one that is read there but not listed here
    // would change without anything opening or closing.
    context.window.onChangeOf(WindowModel::Feedback | WindowModel::ShowAddApp |
                                  WindowModel::PendingRemoval |
                                  WindowModel::PendingExplorationRemoval |
                                  WindowModel::PendingUnwatch | WindowModel::ConfirmFindKeywords,
                              this, [this] { refresh(); });
    connect(&context.services.account(), &Observable::changed, this, &WindowPresenters::refresh);
}

void WindowPresenters::refresh() {
    logRefresh(*this);
    refreshSheets();
    refreshConfirmation();
}

// Each pair acts only when field and sheet disagree: set without a sheet opens one, unset with a
// sheet closes it. Other combinations change nothing, so repeated calls do no harm, and a field
// that changes from one value to another keeps the sheet it has.
void WindowPresenters::refreshSheets() {
    WindowModel& model = m_context.window;
    AccountSession& account = m_context.services.account();
    if (account.signInFlow() && !m_signIn) {
        m_signIn = ScreenFactory::signInSheet(m_context, m_window);
        // Closing the sheet, however, ends the flow.
        connect(m_signIn, &QDialog::finished, &account, [&account] { account.setSignInFlow(nullptr); });
        m_signIn->open();
    } else if (!account.signInFlow() && m_signIn) {
        // Closing emits finished(), whose handler sets the flow to null once more; it already is,
        // so nothing else follows.
        m_signIn->close();
    }
    if (model.feedback() && !m_feedback) {
        m_feedback = ScreenFactory::feedbackSheet(m_context, m_window);
        // The model is the connection's context object, so the handler is dropped if the model is
        // destroyed first.
        connect(m_feedback, &QDialog::finished, &model, [&model] { model.setFeedback(std::nullopt); });
        m_feedback->open();
    } else if (!model.feedback() && m_feedback) {
        m_feedback->close();
    }
    if (model.showAddApp() && !m_addApp) {
        m_addApp = ScreenFactory::addAppSheet(m_context, m_window);
        connect(m_addApp, &QDialog::finished, &model, [&model] { model.addAppSheetClosed(); });
        m_addApp->open();
    } else if (!model.showAddApp() && m_addApp) {
        m_addApp->close();
    }
}

// Returns while the sheet is still on screen, so callers must put whatever depends on the answer
// into a finished() handler. Qt runs handlers in the order they were connected, so theirs come
// after the one below.
AlertSheet* WindowPresenters::confirm(const Confirmation& texts) {
    // Names come from the store or the user: the sheet shows them as text, never as markup.
    auto* sheet = AlertSheet::confirmation(texts.title, texts.message, texts.confirmTitle,
                                           texts.destructive, m_window);
    m_confirmation = sheet;
    // Connected first, so the field is clear before the caller's own handler runs.
    connect(sheet, &QDialog::finished, this, [this] { m_confirmation = nullptr; });
    sheet->open();
    return sheet;
}

// Looks at the pending fields in a fixed order: app removal, exploration deletion, unwatching,
// finding keywords again. If the first and third are both set, the unwatch question waits until
// the removal sheet has closed; clearing that field then leads back here.
void WindowPresenters::refreshConfirmation() {
    // An open confirmation stays until it is answered, even if its field is cleared elsewhere,
    // unlike the sheets above.
    if (m_confirmation) {
        return;
    }
    WindowModel& model = m_context.window;
    AppServices& services = m_context.services;
    // Pointers are copied into the handlers, which run after this method has returned.
    WindowModel* window = &model;
    AppServices* all = &services;
    // The sheet's field and the model's pending field clear when it closes, before any action,
    // so no window still holds what the action removes.
    if (const auto app = model.pendingRemoval()) {
        // Only the id is kept while the sheet is open; the app is looked up again once the user
        // confirms, since the store can change in between.
        const QString appId = app->appId();
        AlertSheet* sheet = confirm(Confirmation::appRemoval(app->name()));
        connect(sheet, &QDialog::finished, this, [sheet, window, all, appId] {
            // Read before the field is cleared, because clearing it can run refresh() and open the
            // next confirmation.
            const bool confirmed = sheet->confirmed();
            window->setPendingRemoval(nullptr);
            if (!confirmed) {
                return;
            }
            const auto found = findTrackedApp(all->store().mainContext(), appId);
            // Lives on the stack, so it is there only for the duration of the removal call.
            SessionKeywordActions actions(all->analysis(), all->defaults());
            // A failed save is told by the store's alert, with the chance to try again.
            removeTrackedApp(found, all->trackedApps(), all->windowModels(),
                             all->store().mainContext(), &actions);
        });
    } else if (const auto exploration = model.pendingExplorationRemoval()) {
        AlertSheet* sheet = confirm(Confirmation::explorationDeletion(exploration->name()));
        connect(sheet, &QDialog::finished, this, [sheet, window, all, exploration] {
            const bool confirmed = sheet->confirmed();
            window->setPendingExplorationRemoval(nullptr);
            if (confirmed) {
                deleteExploration(*window, exploration, all->store().mainContext());
            }
        });
    } else if (const auto watched = model.pendingUnwatch()) {
        WatchStore* watch = &services.analysis().watch();
        // The handler needs its own copy, since the optional read above ends with this call.
        const WatchedApp app = *watched;
        AlertSheet* sheet =
            confirm(Confirmation::unwatch(app.name, watch->history(app.id()).size()));
        connect(sheet, &QDialog::finished, this, [sheet, window, watch, app] {
            const bool confirmed = sheet->confirmed();
            window->setPendingUnwatch(std::nullopt);
            if (confirmed) {
                stopWatching(*window, app, *watch);
            }
        });
    } else if (const auto again = model.confirmFindKeywords()) {
        const QString appId = again->appId();
        AlertSheet* sheet = confirm(Confirmation::findKeywordsAgain(again->storefront()));
        connect(sheet, &QDialog::finished, this, [sheet, window, all, appId] {
            const bool confirmed = sheet->confirmed();
            window->setConfirmFindKeywords(nullptr);
            if (!confirmed) {
                return;
            }
            // If the app has gone by the time the user confirms, no search starts.
            if (const auto found = findTrackedApp(all->store().mainContext(), appId)) {
                SessionKeywordActions actions(all->analysis(), all->defaults());
                actions.findKeywords(found);
            }
        });
    }
}

} // namespace vantora
