/*
 * Connects the toggle's requests to the watch store and the window. Adding goes to the store,
 * while opening and stopping go to the window, which is handed a stop as a pending unwatch;
 * nothing is removed here. The watched look follows the store alone, through its changed signal
 * and refresh.
 */
#include "ui/domain/AppWatchToggle.h"

#include <optional>

#include "app/WindowModel.h"
#include "platform/Async.h"
#include "platform/ScopeExit.h"
#include "tracking/WatchStore.h"

namespace vantora {

AppWatchToggle::AppWatchToggle(WatchStore& watch, WindowModel* window, App app, Style style,
                               QWidget* parent)
    : WatchToggle(app.id(), style, parent)
    , m_watch(watch)
    , m_window(window)
    , m_app(std::move(app)) {
    connect(this, &WatchToggle::watchRequested, this, &AppWatchToggle::startAdd);
    connect(this, &WatchToggle::openRequested, this, &AppWatchToggle::open);
    connect(this, &WatchToggle::stopRequested, this, &AppWatchToggle::stop);
    connect(&m_watch, &WatchStore::changed, this, &AppWatchToggle::refresh);
    refresh();
}

void AppWatchToggle::refresh() {
    setWatched(m_watch.watchedApp(key()).has_value());
}

void AppWatchToggle::startAdd() {
    // The flag bars a second add while one is running; add clears it when it ends.
    if (isAdding()) {
        return;
    }
    setAdding(true);
    fireAndForget(add(QPointer<AppWatchToggle>(this), &m_watch, m_app));
}

QCoro::Task<void> AppWatchToggle::add(QPointer<AppWatchToggle> toggle, WatchStore* watch,
                                      App app) {
    // The add is the store's and runs to its end; the control may be gone by then.
    const ScopeExit done([toggle] {
        // This runs however the coroutine ends, an exception included, so a living toggle does not
        // stay in its adding state.
        if (!toggle.isNull()) {
            toggle->setAdding(false);
        }
    });
    auto adding = watch->add(app.appId, app.storefront, app.name, app.seller, app.artworkURL,
                             app.storeURL, app.ownAppId);
    co_await std::move(adding);
}

void AppWatchToggle::open() {
    if (m_window) {
        m_window->openWatch(key());
    }
}

void AppWatchToggle::stop() {
    // The entry is looked up at the moment of the request, so an app the store no longer watches
    // leads to no pending unwatch.
    const std::optional<WatchedApp> app = m_watch.watchedApp(key());
    if (m_window && app) {
        m_window->setPendingUnwatch(app);
    }
}

} // namespace vantora
