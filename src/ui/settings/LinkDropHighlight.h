#pragma once

#include <functional>

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

// What the sidebar shows over itself while App Store links are dragged over it: an accent wash
// inside a solid accent border, and the badge "Drop to add this app" near the foot. It takes no
// input, so the drag goes on reaching the sidebar under it, and it fades in and out.
class LinkDropHighlight : public QWidget {
    Q_OBJECT

public:
    explicit LinkDropHighlight(QWidget* parent);

    // Fades the overlay in or out over the whole parent, inset 4 pixels on every side.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // How far it has faded in, from 0 to 1.
    double level() const;
    QString badgeText() const;
    // Where the badge is drawn, in the overlay's coordinates: lifted from the bottom edge, and
    // above the parent's foot (the controls at its bottom) where that reaches higher.
    QRectF badgeRect() const;
    // Answers where the parent's foot begins, in the parent's coordinates.
    using FootTop = std::function<int()>;
    void keepBadgeAbove(FootTop footTop);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToParent();

    QVariantAnimation m_fade;
    FootTop m_footTop;
    bool m_shown = false;
};

} // namespace vantora
