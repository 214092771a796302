/*
 * Builds the menu for one tracked app, given by its ID. The app is looked up once to decide which
 * entries to offer, and again each time an entry is chosen, so no action works on a record held
 * since the menu was built. Most of the work is handed to the window model, and entries that lead
 * into the main window first ask for the surrounding view to be dismissed.
 */
#include "ui/shell/AppMenu.h"

#include <QClipboard>
#include <QGuiApplication>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/SessionKeywordActions.h"
#include "app/TrackedAppLookup.h"
#include "app/WindowModel.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/PlainText.h"
#include "ui/shell/SwitcherRules.h"

namespace vantora {

AppMenu::AppMenu(ScreenContext context, const QString& appId, QWidget* parent)
    : QMenu(parent) {
    // The menu deletes itself when closed, so it must be made with new and not used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The actions run after this constructor has returned, when its context parameter is gone, so
    // they capture these pointers. The services and the window must outlive the menu.
    AppServices* services = &context.services;
    WindowModel* window = &context.window;
    const auto app = findTrackedApp(services->store().mainContext(), appId);
    if (!app) {
        // An unknown ID leaves the menu with no entries.
        return;
    }
    // Captures the ID by value. If the app was removed while the menu was open, this finds nothing
    // and the chosen entry does nothing.
    const auto lookUp = [services, appId] {
        return findTrackedApp(services->store().mainContext(), appId);
    };

    addAction(QStringLiteral("Get Info"), this, [this, lookUp, window] {
        if (const auto found = lookUp()) {
            emit dismissRequested();
            window->open(found);
            window->setShowInfo(true);
        }
    });
    QAction* find =
        addAction(QStringLiteral("Find Keywords…"), this, [this, lookUp, window, services] {
            if (const auto found = lookUp()) {
                emit dismissRequested();
                window->open(found);
                // Lives only for the call below.
                SessionKeywordActions actions(services->analysis(), services->defaults());
                window->findKeywords(found, actions);
            }
        });
    // Read once, as the menu is built: an analysis that starts or ends while it is open does not
    // change the entry.
    find->setEnabled(!services->analysis().isRunning());
    addSeparator();
    addAction(QStringLiteral("Open in App Store"), this, [lookUp, window] {
        if (const auto found = lookUp()) {
            // Selected first, because the page is asked of the window without naming an app. The
            // selection stays changed even when there is no page to open.
            window->setSelectedApp(found);
            if (const auto page = window->appStorePage()) {
                LinkOpener::open(*page);
            }
        }
    });
    // Offered only for an app that is connected when the menu is built.
    if (app->ascConnected()) {
        addAction(QStringLiteral("Open in App Store Connect"), this, [lookUp, window] {
            if (const auto found = lookUp()) {
                window->setSelectedApp(found);
                if (const auto page = window->appStoreConnectPage()) {
                    LinkOpener::open(*page);
                }
            }
        });
    }
    addAction(QStringLiteral("Copy App Store Link"), this, [lookUp] {
        if (const auto found = lookUp()) {
            QGuiApplication::clipboard()->setText(
                SwitcherRules::copyLink(found->link(), found->appId()));
        }
    });
    addSeparator();
    const QString removeTitle = SwitcherRules::removeTitle(SwitcherRules::shownName(*app));
    addAction(PlainText::actionTitle(removeTitle), this, [this, lookUp, window] {
        if (const auto found = lookUp()) {
            emit dismissRequested();
            // Nothing is removed here: the app is only noted on the window as waiting for removal.
            window->setPendingRemoval(found);
        }
    });
}

} // namespace vantora
