#include "ui/watch/WatchOverview.h"

#include <QHash>
#include <QMenu>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "tracking/WatchStore.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Page.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/PillButton.h"
#include "ui/watch/WatchCard.h"
#include "ui/watch/WatchGrid.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchTexts.h"

namespace vantora {

WatchOverview::WatchOverview(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    WatchStore& watch = context.services.analysis().watch();
    const QList<WatchedApp> apps = WatchTexts::sortedByName(watch.apps());

    if (apps.isEmpty()) {
        auto* add = new PillButton(QStringLiteral("Watch an App…"), PillButton::Kind::prominent);
        add->setSymbol(QStringLiteral("plus"));
        connect(add, &QAbstractButton::clicked, this,
                [window = &context.window] { startWatchingAnother(*window); });
        auto* empty = new EmptyStateView(
            QStringLiteral("Watch your competitors"),
            QStringLiteral("Add an app from its App Store link, or press Watch on any app in a "
                           "Competitors tab. Vantora checks its rating, chart positions, listing "
                           "and screenshots once a day, and shows what changed."),
            EmptyStateView::Look{QStringLiteral("eye"), hueSolid(Hue::accent), 72, false}, {add},
            &context.services.motion());
        empty->setMaximumWidth(460);
        outer->addWidget(empty, 1, Qt::AlignCenter);
        return;
    }

    auto* page = new Page(1160);
    outer->addWidget(page);
    page->addBlock(new PageHeader(
        QStringLiteral("Watch"), WatchTexts::overviewSubtitle(apps.size()),
        QStringLiteral("Watched apps are checked once a day with Apple's public lookup and top "
                       "charts, the same data as the App Store itself. Nothing about them comes "
                       "from App Store Connect.")));
    QList<QWidget*> cells;
    for (const WatchedApp& app : apps) {
        auto* card = new WatchCard(watch, context.services.artwork(), app);
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &WatchCard::pressed, this,
                [window = &context.window, key = app.id()] { window->openWatch(key); });
        connect(card, &QWidget::customContextMenuRequested, this,
                [this, card](const QPoint& at) { showCardMenu(card, at); });
        m_cards << card;
        cells << card;
    }
    m_grid = new WatchGrid(cells);
    page->addBlock(m_grid);
}

bool WatchOverview::reorder(const QStringList& keys) {
    if (!m_grid || keys.size() != m_cards.size()) {
        return false;
    }
    QHash<QString, WatchCard*> byKey;
    for (WatchCard* card : std::as_const(m_cards)) {
        byKey.insert(card->app().id(), card);
    }
    QList<WatchCard*> cards;
    for (const QString& key : keys) {
        WatchCard* card = byKey.take(key);
        if (!card) {
            return false;
        }
        cards.append(card);
    }
    m_cards = cards;
    m_grid->setOrder(QList<QWidget*>(cards.begin(), cards.end()));
    return true;
}

void WatchOverview::startWatchingAnother(WindowModel& window) {
    window.setAddAppToWatch(true);
    window.addApp(AddAppSource::Link);
}

void WatchOverview::showCardMenu(WatchCard* card, const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const WatchedApp app = card->app();
    WindowModel* window = &m_context.window;
    menu->addAction(QStringLiteral("Open"), menu, [window, key = app.id()] { window->openWatch(key); });
    if (const std::optional<QUrl> link = WatchLinks::storePage(app)) {
        menu->addAction(QStringLiteral("Open in App Store"), menu, [url = *link] { LinkOpener::open(url); });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Stop Watching…"), menu, [window, app] { window->setPendingUnwatch(app); });
    menu->popup(card->mapToGlobal(at));
}

} // namespace vantora
