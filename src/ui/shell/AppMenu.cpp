#include "ui/shell/AppMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/SessionKeywordActions.h"
#include "app/TrackedAppLookup.h"
#include "app/WindowModel.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/LinkOpener.h"
#include "ui/shell/SwitcherRules.h"

namespace vantora {

QMenu* AppMenu::build(ScreenContext context, const QString& appId,
                      const std::function<void()>& close, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AppServices* services = &context.services;
    WindowModel* window = &context.window;
    const auto app = findTrackedApp(services->store().mainContext(), appId);
    if (!app) {
        return menu;
    }
    const auto lookUp = [services, appId] {
        return findTrackedApp(services->store().mainContext(), appId);
    };

    menu->addAction(QStringLiteral("Get Info"), menu, [lookUp, window, close] {
        if (const auto found = lookUp()) {
            close();
            window->open(found);
            window->setShowInfo(true);
        }
    });
    QAction* find = menu->addAction(QStringLiteral("Find Keywords…"), menu,
                                    [lookUp, window, services, close] {
        if (const auto found = lookUp()) {
            close();
            window->open(found);
            SessionKeywordActions actions(services->analysis(), services->defaults());
            window->findKeywords(found, actions);
        }
    });
    find->setEnabled(!services->analysis().isRunning());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Open in App Store"), menu, [lookUp, window] {
        if (const auto found = lookUp()) {
            window->setSelectedApp(found);
            if (const auto page = window->appStorePage()) {
                LinkOpener::open(*page);
            }
        }
    });
    if (app->ascConnected()) {
        menu->addAction(QStringLiteral("Open in App Store Connect"), menu, [lookUp, window] {
            if (const auto found = lookUp()) {
                window->setSelectedApp(found);
                if (const auto page = window->appStoreConnectPage()) {
                    LinkOpener::open(*page);
                }
            }
        });
    }
    menu->addAction(QStringLiteral("Copy App Store Link"), menu, [lookUp] {
        if (const auto found = lookUp()) {
            QGuiApplication::clipboard()->setText(
                SwitcherRules::copyLink(found->link(), found->appId()));
        }
    });
    menu->addSeparator();
    // A name's "&" is shown as it is, never taken for a mnemonic.
    const QString removeTitle = SwitcherRules::removeTitle(SwitcherRules::shownName(*app))
                                    .replace(QLatin1Char('&'), QStringLiteral("&&"));
    menu->addAction(removeTitle, menu,
                    [lookUp, window, close] {
        if (const auto found = lookUp()) {
            close();
            window->setPendingRemoval(found);
        }
    });
    return menu;
}

} // namespace vantora
