/*
 * Makes a flat tool button that paints only its text and, while focused, a thin outline. Colours
 * are resolved from the button's palette at each paint, so none is stored that a palette change
 * would leave stale.
 */
#include "ui/kit/LayoutFilling.h"

#include <QPainter>
#include <QToolButton>

#include "ui/kit/Palette.h"

namespace vantora {

namespace {

// Draws its text in the accent colour of the appearance it is shown in, dimmed while disabled.
class AccentTextButton : public QToolButton {
public:
    explicit AccentTextButton(QWidget* parent)
        : QToolButton(parent) {}

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Leaves 2 pixels on each side of the centred text: a text 50 wide asks for 54.
        return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor ink = Palette::accent().resolve(palette());
        if (!isEnabled()) {
            ink.setAlphaF(0.4);
        } else if (isDown()) {
            ink = Palette::accentPressed().resolve(palette());
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            painter.setPen(QPen(Palette::focusRing().resolve(palette()), 1));
            // A 1-pixel pen draws the right and bottom edges at x + width and y + height, so the
            // rectangle shrinks by 1 to stay inside the button.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

QToolButton* textLinkButton(const QString& text, QWidget* parent) {
    auto* button = new AccentTextButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    return button;
}

} // namespace vantora
