/*
 * Keeps what one window shows and tells views which parts changed. Each setter marks its
 * property's bit before the base class sends changed(), and announceProperties() turns the
 * gathered bits into one finer notice. The navigation methods combine several setters inside a
 * batch, so views do not see a half-finished move, such as exploring and watching both on. Setters
 * for a section, a run or an exploration also clear the choices that belonged to the old one.
 */
#include "app/WindowModel.h"

#include <algorithm>
#include <utility>

#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/TrackedApp.h"
#include "platform/LinkRules.h"

namespace vantora {

WindowModel::WindowModel(QObject* parent)
    : Observable(parent) {
    // Made first, so the finer notice reaches its receivers before any receiver of changed().
    connect(this, &Observable::changed, this, &WindowModel::announceProperties);
}

void WindowModel::announceProperties() {
    // The set is emptied before the signal goes out, so a property that a receiver changes in
    // response is gathered for the next notice instead of being lost. A changed() with no bits
    // gathered sends nothing.
    const Properties changed = std::exchange(m_unannounced, {});
    if (changed) {
        emit propertiesChanged(changed);
    }
}

void WindowModel::setSection(RunTab value) {
    // Choosing the section already shown keeps the text in the search field.
    if (value == m_section) {
        return;
    }
    const BatchGuard batch(*this);
    set(Section, m_section, value);
    setFilter(QString());
}

void WindowModel::setExplorationID(std::optional<QUuid> value) {
    if (value == m_explorationID) {
        return;
    }
    // The new exploration and its empty selection are told together, so no view pairs the new one
    // with the old searches.
    const BatchGuard batch(*this);
    set(ExplorationID, m_explorationID, value);
    setExploreSelection({});
}

void WindowModel::setCurrentRun(std::shared_ptr<AnalysisRun> value) {
    // Runs are compared by pointer, so setting the same run again keeps the chosen searches and
    // competitor.
    if (value == m_currentRun) {
        return;
    }
    const BatchGuard batch(*this);
    set(CurrentRun, m_currentRun, std::move(value));
    setKeywordSelection({});
    setCompetitorSelection(std::nullopt);
}

WindowModel::~WindowModel() = default;

void WindowModel::open(std::shared_ptr<TrackedApp> app) {
    const BatchGuard batch(*this);
    setSelectedApp(std::move(app));
    // Both modes are turned off because the app mode has no flag of its own: it is what remains
    // when neither is on.
    setExploring(false);
    setWatching(false);
}

void WindowModel::show(RunTab tab) {
    const BatchGuard batch(*this);
    setSection(tab);
    setExploring(false);
    setWatching(false);
}

void WindowModel::openExploration(std::optional<QUuid> id) {
    const BatchGuard batch(*this);
    // Without an id the last exploration stays, together with its chosen searches;
    // newExploration() is the way to clear it.
    if (id) {
        setExplorationID(id);
    }
    setExploring(true);
    setWatching(false);
}

void WindowModel::newExploration() {
    const BatchGuard batch(*this);
    setExplorationID(std::nullopt);
    setExploring(true);
    setWatching(false);
}

void WindowModel::openWatch(std::optional<QString> id) {
    const BatchGuard batch(*this);
    if (id) {
        setWatchID(id);
    }
    setWatching(true);
    setExploring(false);
}

void WindowModel::addApp(std::optional<AddAppSource> source) {
    const BatchGuard batch(*this);
    setAddAppSource(source);
    setShowAddApp(true);
}

void WindowModel::findKeywords(std::shared_ptr<TrackedApp> app, KeywordAnalysisStarter& starter) {
    if (!app) {
        return;
    }
    const QList<std::shared_ptr<AnalysisRun>> runs = app->runs();
    const QString storefront = app->storefront();
    // Only runs in the app's present storefront count: an app now set to one country whose runs
    // are all from another starts at once, without a question.
    const bool analysedHere = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
        return run->storefront() == storefront;
    });
    if (analysedHere) {
        // Nothing is started here; the app is only put up for confirmation, and whoever handles
        // the answer has to start the analysis.
        setConfirmFindKeywords(std::move(app));
        return;
    }
    starter.findKeywords(std::move(app));
}

void WindowModel::addAppWithLink(std::optional<AddAppSource> source, std::optional<QString> link) {
    const BatchGuard batch(*this);
    setPendingLink(link);
    addApp(source);
}

void WindowModel::selectOnPlan(std::shared_ptr<TrackedApp> app) {
    const BatchGuard batch(*this);
    open(std::move(app));
    // Goes through setSection(), so the filter is cleared only if another section was shown
    // before.
    setSection(RunTab::Plan);
}

void WindowModel::addAppSheetClosed() {
    const BatchGuard batch(*this);
    setShowAddApp(false);
    setPendingLink(std::nullopt);
    setAddAppSource(std::nullopt);
    setAddAppToWatch(false);
}

void WindowModel::showWatched(const WatchedApp& app) {
    openWatch(app.id());
}

double WindowModel::contentWidth() const {
    // With the initial sizes this is 1360 - 252 = 1108, or the full 1360 once the sidebar is
    // hidden.
    return m_sidebarVisible ? m_windowWidth - m_sidebarWidth : m_windowWidth;
}

double WindowModel::trailingRoom() const {
    if (!m_detailEnd) {
        return 0;
    }
    // A detail end of 1100 in a window 1360 wide leaves 260. An end beyond the window's edge gives
    // 0, never a negative width.
    return std::max(0.0, m_windowWidth - *m_detailEnd);
}

std::optional<QUrl> WindowModel::appStorePage() const {
    if (!m_selectedApp) {
        return std::nullopt;
    }
    return LinkRules::productPage(m_selectedApp->link(), m_selectedApp->appId(),
                                  m_selectedApp->storefront());
}

std::optional<QUrl> WindowModel::appStoreConnectPage() const {
    if (!m_selectedApp) {
        return std::nullopt;
    }
    return LinkRules::connectPage(m_selectedApp->appId());
}

// Checks the same four places that forgetApp() clears. A new member that holds an app must be
// added to both, or a deleted app could stay referenced unnoticed.
bool WindowModel::refersTo(const TrackedApp& app) const {
    const auto isApp = [&](const std::shared_ptr<TrackedApp>& held) { return held.get() == &app; };
    return isApp(m_selectedApp) || isApp(m_pendingRemoval) || isApp(m_confirmFindKeywords) ||
           (m_currentRun && m_currentRun->app().get() == &app);
}

// The fallback must be another app or null; passing the app itself would leave it selected.
void WindowModel::forgetApp(const TrackedApp& app, std::shared_ptr<TrackedApp> fallback) {
    const BatchGuard batch(*this);
    if (m_selectedApp.get() == &app) {
        setSelectedApp(std::move(fallback));
    }
    if (m_pendingRemoval.get() == &app) {
        setPendingRemoval(nullptr);
    }
    if (m_confirmFindKeywords.get() == &app) {
        setConfirmFindKeywords(nullptr);
    }
    // A run leads back to its app, so it has to go too, and setCurrentRun() drops the searches and
    // competitor chosen in it.
    if (m_currentRun && m_currentRun->app().get() == &app) {
        setCurrentRun(nullptr);
    }
}

} // namespace vantora
