#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include "tracking/WatchSnapshot.h"
#include "tracking/WatchedApp.h"

namespace vantora {

class ArtworkSource;
class ArtworkView;
class ElidedLabel;
class EmojiGlyph;
class KitLabel;
class MiniSpinner;
class SymbolGlyph;
class WatchStore;

// One watched app in the Watch section's grid: which app, its rating, its weekly gain in
// ratings, its Top Grossing place and what changed last. Pressing it emits pressed().
class WatchCard : public QWidget {
    Q_OBJECT

public:
    WatchCard(WatchStore& watch, ArtworkSource& artwork, WatchedApp app, QWidget* parent = nullptr);

    const WatchedApp& app() const { return m_app; }
    bool hovering() const { return m_hovering; }
    // The texts shown, for reading back in order: name, place, three values and captions, and
    // the latest change.
    QStringList texts() const;
    bool spinning() const;
    // Whether the card waits to show a change that came while it was out of sight.
    bool behind() const { return m_behind; }
    // Shows what changed while the card was out of sight.
    void catchUp();
    // Whether any of the card lies within what its window shows of it.
    bool inSight() const { return inSight(this); }
    // Whether the card lies within a card's height of what its window shows: a scroll of a
    // notch or two brings it into sight.
    bool nearSight() const { return inSight(this, height()); }
    // Whether any of the widget lies within what its window shows of it, widened by the reach.
    static bool inSight(const QWidget* widget, int reach = 0);

signals:
    void pressed();
    // A change came while the card was out of sight; it shows it once in sight or caught up.
    void fellBehind();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void refresh();
    // Repaints the band along the card's sides where the pointer's tint is drawn.
    void updateEdge();

    WatchStore& m_watch;
    WatchedApp m_app;
    bool m_hovering = false;
    bool m_behind = false;
    ElidedLabel* m_name;
    // The place line's flag, drawn from an image every card shares, and the rest of the line.
    EmojiGlyph* m_flag;
    ElidedLabel* m_place;
    MiniSpinner* m_spinner;
    QList<KitLabel*> m_values;
    QList<KitLabel*> m_captions;
    SymbolGlyph* m_changeSymbol;
    KitLabel* m_change;
    // What the texts were last worked out from: the history (shared with the store's until it
    // changes) and the day.
    bool m_drawn = false;
    QList<WatchSnapshot> m_drawnHistory;
    QDate m_drawnDay;
};

} // namespace vantora
