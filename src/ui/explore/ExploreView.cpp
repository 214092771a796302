/*
 * Switches the Explore section between a running exploration's progress, a finished one's page and
 * the start form, and keeps the bar and the inspector column in step. Changes in the session, the
 * selected id and the stored explorations lead to refresh(), which reads the state afresh, settles
 * filter and sort, picks the content and ends with refreshInspector(). Changes that touch only the
 * inspector go there directly, and its work is put off to the event loop. m_showing and m_shownId
 * record what is on screen, so a refresh that finds nothing new leaves the present widget alone.
 */
#include "ui/explore/ExploreView.h"

#include <algorithm>

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "explore/ExploreSession.h"
#include "model/Exploration.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "scoring/PopularityStore.h"
#include "ui/explore/ExplorationPage.h"
#include "ui/explore/ExploreTable.h"
#include "ui/explore/ExploreDetailPane.h"
#include "ui/explore/ExploreProgressView.h"
#include "ui/explore/ExploreStartView.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/InspectorToggle.h"
#include "ui/kit/PaneSplitter.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SectionBar.h"
#include "ui/kit/SearchField.h"
#include "platform/RefreshLog.h"

namespace vantora {

ExploreView::ExploreView(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_content(new ContentSlot)
    , m_inspector(new ContentSlot)
    , m_inspectorColumn(new QWidget)
    , m_filterField(new SearchField(QStringLiteral("Filter searches"), 200))
    , m_inspectorToggle(new InspectorToggle)
    , m_sort(ExploreLine::defaultSort(false)) {
    setWindowTitle(QStringLiteral("Explore"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new SectionBar(this);
    // The lambda holds the window's address, because the context parameter itself is gone once the
    // constructor returns.
    connect(bar, &SectionBar::sectionEdgeMoved, this,
            [window = &context.window](double edge) { window->setDetailEnd(edge); });
    auto* cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary);
    cancel->setSymbol(QStringLiteral("xmark"));
    cancel->setToolTip(QStringLiteral("Stop the exploration"));
    connect(cancel, &QAbstractButton::clicked, this, &ExploreView::stop);
    auto* fresh = new PillButton(QStringLiteral("New Exploration"), PillButton::Kind::prominent);
    fresh->setSymbol(QStringLiteral("plus"));
    fresh->setToolTip(QStringLiteral("Explore another niche"));
    connect(fresh, &QAbstractButton::clicked, this, [window = &context.window] { window->newExploration(); });
    m_cancel = cancel;
    m_new = fresh;
    bar->addItem(cancel);
    bar->addItem(fresh);
    bar->addItem(m_filterField);
    bar->addItem(m_inspectorToggle);
    column->addWidget(bar);

    // The user drags the inspector between 300 and 560 pixels wide; it starts at 360.
    auto* body = new PaneSplitter(5, this);
    // Without this a drag could squeeze a side to nothing; the inspector is meant to vanish only
    // through setVisible() in refreshInspector().
    body->setChildrenCollapsible(false);
    body->addWidget(m_content);
    auto* inspectorLayout = new QVBoxLayout(m_inspectorColumn);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    inspectorLayout->addWidget(m_inspector);
    m_inspectorColumn->setObjectName(QStringLiteral("inspectorColumn"));
    m_inspectorColumn->setMinimumWidth(300);
    m_inspectorColumn->setMaximumWidth(560);
    body->addWidget(m_inspectorColumn);
    // Extra width goes to the content, so the inspector keeps the width the user gave it when the
    // window grows.
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 0);
    body->setSizes({1000, 360});
    m_inspectorColumn->hide();
    column->addWidget(body, 1);

    connect(m_filterField, &SearchField::edited, this, &ExploreView::setFilter);
    // A click to show without room is refused: refreshInspector() puts the toggle back to the
    // column's real state. Hiding without room changes nothing either, so the wish stored in the
    // window survives and the inspector returns once there is width for it. The comparison keeps a
    // toggle that merely echoes the stored value from writing it again.
    connect(m_inspectorToggle, &InspectorToggle::toggled, this, [this](bool show) {
        const bool room = inspectorFits();
        if (show && !room) {
            refreshInspector();
            return;
        }
        if (selectedExploration() && !m_context.services.explore().isRunning() && room &&
            m_context.window.showInspector() != show) {
            m_context.window.setShowInspector(show);
        }
    });
    ExploreSession& explore = context.services.explore();
    // Qt calls slots in the order they were connected, so a pending exploration is selected before
    // refresh() reads the selection for the same change.
    connect(&explore, &ExploreSession::changed, this, &ExploreView::openPending);
    connect(&explore, &ExploreSession::changed, this, &ExploreView::refresh);
    context.window.onChangeOf(WindowModel::ExplorationID, this, [this] { refresh(); });
    context.window.onChangeOf(WindowModel::ExploreSelection | WindowModel::ShowInspector |
                                  WindowModel::ContentWidth | WindowModel::TrailingRoom,
                              this, [this] { refreshInspector(); });
    context.services.store().mainContext().onChangeOf<Exploration>(this, [this] { refresh(); });
    AnalysisSession& analysis = context.services.analysis();
    // These stores feed only the inspector's pane, so their changes skip the full refresh.
    for (Observable* source : std::initializer_list<Observable*>{
             &analysis.popularity(), &analysis.searchTops(), &analysis.appInfo()}) {
        connect(source, &Observable::changed, this, &ExploreView::refreshInspector);
    }
    // A pending exploration is taken up first, so the first refresh already shows it. Noting the
    // resulting id before refresh() keeps that call from treating it as a change of selection.
    openPending();
    m_lastSelection = context.window.explorationID();
    refresh();
}

// QWidget's destructor deletes the child pages only after this body has run and the view's own
// members are gone, so a notification at that time would reach a half-destroyed object. The window
// and service sources subscribed to in the constructor are cut off here; a new subscription there
// needs its counterpart here.
ExploreView::~ExploreView() {
    // Pages torn down with the view may still touch the window; the view no longer listens.
    m_context.window.disconnect(this);
    m_context.services.explore().disconnect(this);
    m_context.services.store().mainContext().disconnect(this);
    AnalysisSession& analysis = m_context.services.analysis();
    analysis.popularity().disconnect(this);
    analysis.searchTops().disconnect(this);
    analysis.appInfo().disconnect(this);
}

// Looks the id up in the store on each call instead of holding a pointer, so the result is null
// both when nothing is chosen and when the store no longer returns an exploration with that id.
std::shared_ptr<Exploration> ExploreView::selectedExploration() const {
    const std::optional<QUuid> id = m_context.window.explorationID();
    if (!id) {
        return nullptr;
    }
    for (const std::shared_ptr<Exploration>& exploration :
         m_context.services.store().mainContext().fetch<Exploration>()) {
        if (exploration->id() == *id) {
            return exploration;
        }
    }
    return nullptr;
}

ExplorationPage* ExploreView::page() const {
    // The cast gives null while the progress view or the form fills the slot, and also while the
    // slot is empty.
    return qobject_cast<ExplorationPage*>(m_content->content());
}

QWidget* ExploreView::inspector() const {
    // isHidden() tells whether the column itself was hidden, not whether it is on screen, so the
    // answer also holds before the window is shown.
    return m_inspectorColumn->isHidden() ? nullptr : m_inspector->content();
}

// Reached from the user's typing and from refresh(). The equality check ends the round trip should
// setBoundText() make the field report the text again. The filter is kept in m_filter even when no
// page is up, and refresh() hands it to the next page it builds.
void ExploreView::setFilter(const QString& filter) {
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    m_filterField->setBoundText(filter);
    if (ExplorationPage* shown = page()) {
        shown->setFilter(filter);
    }
}

void ExploreView::stop() {
    m_context.services.explore().cancel();
}

void ExploreView::openPending() {
    ExploreSession& explore = m_context.services.explore();
    if (const std::optional<QUuid> id = explore.pendingOpen()) {
        // The request is cleared before it is acted on, so if either call makes the session report
        // a change again, the nested openPending() finds nothing to do.
        explore.setPendingOpen(std::nullopt);
        m_context.window.setExplorationID(id);
    }
}

QWidget* ExploreView::startForm() {
    auto* form = new ExploreStartView(m_context);
    // The form gives way to the progress view once a run is on, so what was started is remembered
    // in the view, which outlives it.
    connect(form, &ExploreStartView::started, this, [this](const QString& seed, ExploreMode mode) {
        m_startedSeed = seed;
        m_startedMode = mode;
    });
    // The session holds its error until the alert is closed. refresh() builds the form before it
    // opens that alert, so the form that follows a failure still finds the error and gets the seed
    // back.
    if (m_context.services.explore().errorMessage() && !m_startedSeed.isEmpty()) {
        form->setMode(m_startedMode);
        form->setSeed(m_startedSeed);
    }
    return form;
}

// The order of the steps matters: filter and sort are settled first, because a page built further
// down takes over both.
void ExploreView::refresh() {
    logRefresh(*this);
    ExploreSession& explore = m_context.services.explore();
    const bool running = explore.isRunning();
    const std::shared_ptr<Exploration> selected = selectedExploration();
    // Empty also for a selected exploration that yields no results; the start form is then shown
    // instead of a page.
    const std::optional<ExploreResults> results = selected ? selected->results() : std::nullopt;

    const std::optional<QUuid> id = m_context.window.explorationID();
    // A filter typed for one exploration would hide rows in the next, so a new selection empties
    // it.
    if (id != m_lastSelection) {
        m_lastSelection = id;
        setFilter(QString());
    }
    const std::optional<QUuid> selectedId = selected ? std::optional(selected->id()) : std::nullopt;
    // The order suits the kind of exploration chosen; the user's own sorting lasts until another
    // is chosen, also across a run shown in between.
    if (!m_sortChosen || selectedId != m_sortedFor) {
        // The flag is needed because an empty m_sortedFor is also a valid value: with nothing
        // selected both ids are empty and equal, and the comparison alone would skip the first
        // choice of an order.
        m_sortChosen = true;
        m_sortedFor = selectedId;
        m_sort = ExploreLine::defaultSort(results && results->rankedFor.has_value());
    }

    if (running) {
        // The progress view is given the session itself, so it is built once per run and left in
        // place by later refreshes.
        if (m_showing != Showing::progress) {
            m_showing = Showing::progress;
            m_shownId.reset();
            m_content->setContent(new ExploreProgressView(explore));
        }
    } else if (selected && results) {
        // A new page is built only when another exploration is chosen or something else was on
        // screen. Refreshes in between, such as after a store change, keep the page and what the
        // user did in it.
        if (m_showing != Showing::page || m_shownId != selectedId) {
            m_showing = Showing::page;
            m_shownId = selectedId;
            auto* shown = new ExplorationPage(m_context, selected, *results);
            shown->setFilter(m_filter);
            shown->setSort(m_sort);
            // The view owns the order: the page reports the one asked for and gets it back through
            // setSort(). Kept in m_sort, it also reaches a page built again for the same
            // exploration after a run.
            connect(shown, &ExplorationPage::sortChanged, this,
                    [this, shown](const QList<ExploreLine::Sort>& sort) {
                        m_sort = sort;
                        shown->setSort(sort);
                    });
            m_content->setContent(shown);
        }
    } else if (m_showing != Showing::start) {
        m_showing = Showing::start;
        m_shownId.reset();
        m_content->setContent(startForm());
    } else if (!m_content->content()) {
        // m_showing begins as start before any form exists, so the first refresh passes over the
        // branch above; the empty slot tells that the form is still due.
        m_content->setContent(startForm());
    }

    m_cancel->setVisible(running);
    m_new->setVisible(!running && selected);
    m_filterField->setVisible(!running && selected);
    m_inspectorToggle->setVisible(!running && selected);

    // The message is noted before the alert opens, since a refresh while it is up would otherwise
    // open a second one. Once the session has no error the note is dropped, so a later failure
    // with the same wording alerts again.
    if (explore.errorMessage() && explore.errorMessage() != m_alertedError) {
        // The alert shows each new failure once; dismissing it clears the failure from the session.
        m_alertedError = explore.errorMessage();
        auto* alert = AlertSheet::notice(QStringLiteral("Exploration failed"),
                                         *explore.errorMessage(), this);
        connect(alert, &QDialog::finished, &explore, [session = &explore] { session->clearError(); });
        alert->open();
    } else if (!explore.errorMessage()) {
        m_alertedError.reset();
    }
    refreshInspector();
}

bool ExploreView::inspectorFits() const {
    // The inspector gives way before the table would scroll sideways.
    const std::shared_ptr<Exploration> selected = selectedExploration();
    const std::optional<ExploreResults> results = selected ? selected->results() : std::nullopt;
    const bool ranked = results && results->rankedFor;
    // A table that needs 560 or less asks for a content width of at least 930, because 930 - 370 =
    // 560. One that needs 700 asks for 1070.
    return m_context.window.contentWidth() - 370 >= std::max(560, ExploreTable::narrowest(ranked));
}

void ExploreView::refreshInspector() {
    logRefresh(*this);
    if (m_inspectorQueued) {
        return;
    }
    // Calls made before the timer fires fold into one pass, and that pass reads the state when it
    // runs, so it sees the last change of the burst. Passing this as the context drops the timer
    // if the view is destroyed first.
    m_inspectorQueued = true;
    // Selections and store fills come in bursts; the inspector is built once per burst.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change that arises while the pane is built queues another
        // pass instead of being lost.
        m_inspectorQueued = false;
        const bool running = m_context.services.explore().isRunning();
        const std::shared_ptr<Exploration> selected = selectedExploration();
        const std::optional<ExploreResults> results = selected ? selected->results() : std::nullopt;
        const bool room = inspectorFits();
        // showInspector() is only the user's wish; m_inspectorShown is what comes of it after
        // selection, run and width are weighed.
        m_inspectorShown = selected && !running && m_context.window.showInspector() && room;
        m_inspectorToggle->setShown(m_inspectorShown);
        m_inspectorToggle->setFits(room);
        m_inspectorToggle->setInspectorWidth(m_context.window.trailingRoom());
        m_inspectorColumn->setVisible(m_inspectorShown);
        if (!m_inspectorShown || !results) {
            m_inspector->setContent(nullptr);
            return;
        }
        const QSet<QString> selection = m_context.window.exploreSelection();
        std::optional<ExploreResults::Search> search;
        // The pane gets a search only when exactly one is selected and the results contain its
        // text. Otherwise search stays empty and the pane has the count to go by.
        if (selection.size() == 1) {
            for (const ExploreResults::Search& candidate : results->searches) {
                if (candidate.text == *selection.cbegin()) {
                    search = candidate;
                    break;
                }
            }
        }
        m_inspector->setContent(
            new ExploreDetailPane(m_context, search, int(selection.size()), selected, *results));
    });
}

} // namespace vantora
