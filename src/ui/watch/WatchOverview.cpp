#include "ui/watch/WatchOverview.h"

#include <algorithm>
#include <utility>

#include <QElapsedTimer>
#include <QHash>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "tracking/WatchStore.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/CursorWarmup.h"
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
    m_quiet = new QTimer(this);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(catchUpQuietMs);
    connect(m_quiet, &QTimer::timeout, this, &WatchOverview::catchUpSome);
    m_rest = new QTimer(this);
    m_rest->setSingleShot(true);
    connect(m_rest, &QTimer::timeout, this, &WatchOverview::catchUpSome);
    // A card costs a look at its app's history and a layout of its texts: a long list would
    // hold the window for a third of a second. The first screenful comes with the page; the
    // others stand in as blank cells of a card's height until they are made, a few a turn.
    m_apps = apps;
    QList<QWidget*> cells;
    int standInHeight = 0;
    for (const WatchedApp& app : apps) {
        if (cells.size() < firstCards) {
            WatchCard* card = makeCard(app);
            standInHeight = std::max(standInHeight, card->sizeHint().height());
            m_cards << card;
            cells << card;
        } else {
            auto* standIn = new QWidget;
            standIn->setMinimumHeight(standInHeight);
            m_cards << nullptr;
            cells << standIn;
            ++m_waiting;
        }
    }
    m_grid = new WatchGrid(cells);
    page->addBlock(m_grid);
    // Cards scrolled into sight, or uncovered by a taller window, show their changes before
    // the page is drawn again.
    connect(page->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &WatchOverview::catchUpInSight);
    page->viewport()->installEventFilter(this);
}

bool WatchOverview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        catchUpInSight();
    }
    return QWidget::eventFilter(watched, event);
}

void WatchOverview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Cards that fell behind before the page was hidden show their changes as it comes back.
    catchUpInSight();
    if (m_makingAsked) {
        return;
    }
    // The rest are made once the page has been drawn: the first picture does not wait for a
    // batch of cards below it.
    m_makingAsked = true;
    auto* drawn = new AfterFirstPaint(window());
    connect(drawn, &AfterFirstPaint::firstPaintPassed, this, &WatchOverview::makeMore);
}

WatchCard* WatchOverview::makeCard(const WatchedApp& app) {
    WatchStore& watch = m_context.services.analysis().watch();
    auto* card = new WatchCard(watch, m_context.services.artwork(), app);
    card->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(card, &WatchCard::pressed, this,
            [window = &m_context.window, key = app.id()] { window->openWatch(key); });
    connect(card, &QWidget::customContextMenuRequested, this,
            [this, card](const QPoint& at) { showCardMenu(card, at); });
    connect(card, &WatchCard::fellBehind, this, [this, card] {
        m_quiet->start();
        // A card a notch or two from sight catches up without waiting for the store to be
        // quiet: a scroll onto it would otherwise work its change out before it is drawn.
        if (card->nearSight()) {
            catchUpSoon();
        }
    });
    return card;
}

void WatchOverview::catchUpInSight() {
    bool near = false;
    for (WatchCard* card : std::as_const(m_cards)) {
        if (card && card->behind()) {
            if (card->inSight()) {
                card->catchUp();
            } else {
                near = near || card->nearSight();
            }
        }
    }
    if (near) {
        catchUpSoon();
    }
}

void WatchOverview::catchUpSoon() {
    if (!m_rest->isActive()) {
        m_rest->start(catchUpRestMs);
    }
}

QList<qsizetype> WatchOverview::placesOf(const QStringList& keys) const {
    QHash<QString, qsizetype> byKey;
    for (qsizetype index = 0; index < m_apps.size(); ++index) {
        byKey.insert(m_apps[index].id(), index);
    }
    QList<qsizetype> places;
    for (const QString& key : keys) {
        places << byKey.take(key);
    }
    return places;
}

QList<WatchCard*> WatchOverview::behindWhereShown() const {
    QList<WatchCard*> behind;
    if (!m_order) {
        return behind;
    }
    const QList<qsizetype> places = placesOf(*m_order);
    for (qsizetype place = 0; place < places.size(); ++place) {
        WatchCard* card = m_cards[places[place]];
        if (card && card->behind() && WatchCard::inSight(m_grid->cells()[place])) {
            behind << card;
        }
    }
    return behind;
}

void WatchOverview::catchUpSome() {
    const QList<WatchCard*> first = behindWhereShown();
    if (m_order && first.isEmpty()) {
        moveToOrder();
        return;
    }
    catchUpInSight();
    QElapsedTimer spent;
    spent.start();
    // Each card laid out again costs about half a millisecond: a turn takes a few. The cards an
    // order waiting puts in sight go first, then those near sight; the others wait for the
    // store to be quiet, as a check's next results may change them again.
    bool more = false;
    const bool quiet = !m_quiet->isActive();
    QList<WatchCard*> behind = first;
    QList<WatchCard*> later;
    for (WatchCard* card : std::as_const(m_cards)) {
        if (card && card->behind() && !first.contains(card)) {
            if (card->nearSight()) {
                behind << card;
            } else if (quiet) {
                later << card;
            }
        }
    }
    behind << later;
    for (WatchCard* card : std::as_const(behind)) {
        if (!card->behind()) {
            continue;
        }
        if (spent.elapsed() >= catchUpBudgetMs) {
            more = true;
            break;
        }
        card->catchUp();
    }
    // A rest between the parts lets the window fall idle, so input waits for one part at most;
    // an order waiting moves after its part, in a turn of its own.
    if (more || m_order) {
        m_rest->start(catchUpRestMs);
    }
}

void WatchOverview::makeMore() {
    QList<qsizetype> next;
    // Stand-ins the user has scrolled to go first, then the rest in order.
    for (qsizetype index = 0; index < m_cards.size() && next.size() < cardsPerTurn; ++index) {
        if (!m_cards[index] && !m_grid->cells()[index]->visibleRegion().isEmpty()) {
            next << index;
        }
    }
    for (qsizetype index = 0; index < m_cards.size() && next.size() < cardsPerTurn; ++index) {
        if (!m_cards[index] && !next.contains(index)) {
            next << index;
        }
    }
    // A card whose texts bring new glyphs costs several times another: the turn ends once it
    // has taken half a frame.
    QElapsedTimer spent;
    spent.start();
    for (const qsizetype index : std::as_const(next)) {
        if (spent.elapsed() >= 8) {
            break;
        }
        WatchCard* card = makeCard(m_apps[index]);
        m_cards[index] = card;
        m_grid->replace(index, card);
        --m_waiting;
    }
    if (m_waiting > 0) {
        QTimer::singleShot(0, this, &WatchOverview::makeMore);
    } else {
        // The cards' pointing hand is loaded in a turn of its own once the last card is made,
        // not in the wheel notch that first brings a card under the pointer.
        QTimer::singleShot(0, this, [] { CursorWarmup::load(Qt::PointingHandCursor); });
    }
}

QList<WatchCard*> WatchOverview::cards() const {
    QList<WatchCard*> made;
    for (WatchCard* card : m_cards) {
        if (card) {
            made << card;
        }
    }
    return made;
}

bool WatchOverview::reorder(const QStringList& keys) {
    if (!m_grid || keys.size() != m_apps.size()) {
        return false;
    }
    QSet<QString> own;
    for (const WatchedApp& app : std::as_const(m_apps)) {
        own.insert(app.id());
    }
    for (const QString& key : keys) {
        if (!own.remove(key)) {
            return false;
        }
    }
    m_order = keys;
    // A card out of sight that missed a change catches up as a move brings it into sight: after
    // a check that renamed every app, a screenful of them in the turn of the move.
    if (behindWhereShown().isEmpty()) {
        moveToOrder();
    } else if (!m_rest->isActive()) {
        m_rest->start(0);
    }
    return true;
}

void WatchOverview::moveToOrder() {
    QList<WatchedApp> apps;
    QList<WatchCard*> cards;
    QList<QWidget*> cells;
    for (const qsizetype index : placesOf(*std::exchange(m_order, std::nullopt))) {
        apps << m_apps[index];
        cards << m_cards[index];
        cells << m_grid->cells()[index];
    }
    m_apps = apps;
    m_cards = cards;
    m_grid->setOrder(cells);
    // The cards still behind catch up as before, once the store is quiet.
    if (std::any_of(m_cards.cbegin(), m_cards.cend(),
                    [](const WatchCard* card) { return card && card->behind(); })) {
        m_quiet->start();
    }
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
    menu->addAction(QStringLiteral("Open"), menu,
                    [window, key = app.id()] { window->openWatch(key); });
    if (const std::optional<QUrl> link = WatchLinks::storePage(app)) {
        menu->addAction(QStringLiteral("Open in App Store"), menu,
                        [url = *link] { LinkOpener::open(url); });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Stop Watching…"), menu,
                    [window, app] { window->setPendingUnwatch(app); });
    menu->popup(card->mapToGlobal(at));
}

} // namespace vantora
