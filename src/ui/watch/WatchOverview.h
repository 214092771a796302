#pragma once

#include <QList>
#include <QWidget>

#include "app/ScreenContext.h"

namespace vantora {

class WatchCard;
class WatchGrid;

// The Watch section without a chosen app: a grid of cards in name order under a header, or an
// invitation to watch a first app.
class WatchOverview : public QWidget {
    Q_OBJECT

public:
    WatchOverview(ScreenContext context, QWidget* parent = nullptr);

    const QList<WatchCard*>& cards() const { return m_cards; }
    // Moves the cards into the order of the keys when they are the same apps as the cards';
    // false, moving nothing, when the apps differ.
    bool reorder(const QStringList& keys);
    // What pressing "Watch an App" asks of the window.
    static void startWatchingAnother(WindowModel& window);

private:
    void showCardMenu(WatchCard* card, const QPoint& at);

    ScreenContext m_context;
    QList<WatchCard*> m_cards;
    WatchGrid* m_grid = nullptr;
};

} // namespace vantora
