#include "ui/watch/WatchView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "tracking/WatchStore.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SectionBar.h"
#include "ui/watch/WatchDetailPage.h"
#include "ui/watch/WatchOverview.h"
#include "ui/watch/WatchTexts.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// The overview's cards in their order: each card redraws its own app's changes, a new name
// among them; a new order moves the cards, and the page is built again only when the apps
// change.
QStringList watchViewKeys(const QList<WatchedApp>& apps) {
    QStringList keys;
    for (const WatchedApp& app : WatchTexts::sortedByName(apps)) {
        keys << app.id();
    }
    return keys;
}

// Whether the apps are those of the keys, in whatever order.
bool sameApps(const QList<WatchedApp>& apps, const QStringList& keys) {
    if (apps.size() != keys.size()) {
        return false;
    }
    const QSet<QString> shown(keys.cbegin(), keys.cend());
    return std::all_of(apps.cbegin(), apps.cend(),
                       [&shown](const WatchedApp& app) { return shown.contains(app.id()); });
}

} // namespace

WatchView::WatchView(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_content(new ContentSlot) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new SectionBar(this);
    connect(bar, &SectionBar::sectionEdgeMoved, this,
            [window = &context.window](double edge) { window->setDetailEnd(edge); });
    auto* allApps = new PillButton(QStringLiteral("All Watched Apps"), PillButton::Kind::secondary);
    allApps->setObjectName(QStringLiteral("allAppsButton"));
    allApps->setSymbol(QStringLiteral("square.grid.2x2"));
    allApps->setToolTip(QStringLiteral("Every app you watch"));
    connect(allApps, &QAbstractButton::clicked, this,
            [window = &context.window] { window->setWatchID(std::nullopt); });
    auto* add = new PillButton(QStringLiteral("Watch an App"), PillButton::Kind::prominent);
    add->setObjectName(QStringLiteral("watchAnAppButton"));
    add->setSymbol(QStringLiteral("plus"));
    add->setToolTip(QStringLiteral("Watch another app from its App Store link"));
    connect(add, &QAbstractButton::clicked, this,
            [window = &context.window] { WatchOverview::startWatchingAnother(*window); });
    bar->addItem(allApps);
    bar->addItem(add);
    m_allApps = allApps;
    column->addWidget(bar);
    column->addWidget(m_content, 1);

    WatchStore& watch = context.services.analysis().watch();
    // A check records its apps one after another in one turn: the page follows them once.
    (new NextTurn(this, &WatchView::refresh))->follow(watch);
    context.window.onChangeOf(WindowModel::WatchID, this, [this] { refresh(); });
    refresh();
}

QWidget* WatchView::content() const {
    return m_content->content();
}

void WatchView::refresh() {
    logRefresh(*this);
    WatchStore& watch = m_context.services.analysis().watch();
    const std::optional<QString> id = m_context.window.watchID();
    const std::optional<WatchedApp> selected = id ? watch.watchedApp(*id) : std::nullopt;
    setWindowTitle(selected ? brandPart(selected->name) : QStringLiteral("Watch"));
    m_allApps->setVisible(selected.has_value());
    if (selected) {
        m_showingOverview = false;
        if (m_shownKey != selected->id()) {
            // A fresh page for every app, so its folds and choices start anew.
            m_shownKey = selected->id();
            m_content->setContent(new WatchDetailPage(m_context, *selected));
        }
        return;
    }
    // A check renames its apps a part at a time while the user may be scrolling: the cards keep
    // their places until it ends, then move once, rather than with every part of its results.
    if (m_showingOverview && !watch.running().isEmpty() && sameApps(watch.apps(), m_overviewKeys)) {
        return;
    }
    const QStringList keys = watchViewKeys(watch.apps());
    if (m_showingOverview && keys == m_overviewKeys) {
        return;
    }
    // A renamed app moves its card: the same apps in another order keep their cards.
    auto* overview = qobject_cast<WatchOverview*>(m_content->content());
    if (m_showingOverview && overview && overview->reorder(keys)) {
        m_overviewKeys = keys;
        return;
    }
    m_shownKey.reset();
    m_showingOverview = true;
    m_overviewKeys = keys;
    m_content->setContent(new WatchOverview(m_context));
}

void WatchView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    ++m_checksStarted;
    fireAndForget(m_context.services.analysis().watch().check(std::nullopt, false));
}

} // namespace vantora
