#pragma once

#include <QList>
#include <QWidget>

#include "app/ScreenContext.h"

namespace vantora {

class WatchCard;

// The Watch section without a chosen app: a grid of cards in name order under a header, or an
// invitation to watch a first app.
class WatchOverview : public QWidget {
    Q_OBJECT

public:
    WatchOverview(ScreenContext context, QWidget* parent = nullptr);

    const QList<WatchCard*>& cards() const { return m_cards; }
    // What pressing "Watch an App" asks of the window.
    static void startWatchingAnother(WindowModel& window);

private:
    void showCardMenu(WatchCard* card, const QPoint& at);

    ScreenContext m_context;
    QList<WatchCard*> m_cards;
};

} // namespace vantora
