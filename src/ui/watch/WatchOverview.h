#pragma once

#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "app/ScreenContext.h"
#include "tracking/WatchedApp.h"

class QTimer;

namespace vantora {

class WatchCard;
class WatchGrid;

// The Watch section without a chosen app: a grid of cards in name order under a header, or an
// invitation to watch a first app.
class WatchOverview : public QWidget {
    Q_OBJECT

public:
    WatchOverview(ScreenContext context, QWidget* parent = nullptr);

    // The cards made so far, in their order: the first screenful with the page, the others a few
    // at a time in the turns after it is first drawn, those in view first.
    QList<WatchCard*> cards() const;
    bool allCardsMade() const { return m_waiting == 0; }
    // Moves the cards into the order of the keys when they are the same apps as the cards';
    // false, moving nothing, when the apps differ. The cards it brings into sight that wait to
    // show a change catch up first, a part per turn, and the cards move once none of them is
    // behind.
    bool reorder(const QStringList& keys);
    // What pressing "Watch an App" asks of the window.
    static void startWatchingAnother(WindowModel& window);

    // Cards made with the page; the rest follow at most this many a turn.
    static constexpr int firstCards = 12;
    static constexpr int cardsPerTurn = 3;
    // How long the cards out of sight wait for changes to stop before they catch up.
    static constexpr int catchUpQuietMs = 250;
    static constexpr int catchUpBudgetMs = 2;
    static constexpr int catchUpRestMs = 20;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WatchCard* makeCard(const WatchedApp& app);
    // Makes the next few cards in place of their stand-ins, those in view first; once none is
    // left, loads the cards' pointer in the next turn.
    void makeMore();
    void showCardMenu(WatchCard* card, const QPoint& at);
    // Shows the changes of the cards that are behind and now in sight, and has those near sight
    // catch up soon.
    void catchUpInSight();
    // Catches up cards that are behind, those an order waiting brings into sight first, then
    // those in and near sight, and once the store is quiet the others, for a few ms a turn;
    // moves the cards into the order waiting once those it brings into sight caught up.
    void catchUpSome();
    // Starts the parts of the catching up after a rest, unless they are under way.
    void catchUpSoon();
    // Moves the cards into the order waiting.
    void moveToOrder();
    // For each place of the keys' order, the index of its app now.
    QList<qsizetype> placesOf(const QStringList& keys) const;
    // The cards the order waiting puts where the page shows that wait to show a change.
    QList<WatchCard*> behindWhereShown() const;

    ScreenContext m_context;
    // The watched apps in the grid's order, each with its card once made.
    QList<WatchedApp> m_apps;
    QList<WatchCard*> m_cards;
    qsizetype m_waiting = 0;
    // Whether the making of the cards still to come, and then the loading of their pointer, was
    // asked for, once the page is drawn.
    bool m_makingAsked = false;
    WatchGrid* m_grid = nullptr;
    // Restarted by each card that falls behind; the catching up begins once it runs out.
    QTimer* m_quiet = nullptr;
    // The rest between two parts of the catching up.
    QTimer* m_rest = nullptr;
    // The order the cards move to once none is behind.
    std::optional<QStringList> m_order;
};

} // namespace vantora
