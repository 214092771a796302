/*
 * A line edit with a search icon that tells the user's edits from text set by the program. Both
 * arrive through textChanged; the flag m_settingText, raised by setBoundText, decides whether
 * edited is emitted. The icon and the focus ring take their colours from the palette, so the icon
 * is made again when that changes.
 */
#include "ui/kit/SearchField.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

SearchField::SearchField(const QString& prompt, int width, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(prompt);
    setAccessibleName(prompt);
    setClearButtonEnabled(true);
    setContentsMargins(haloRoom, haloRoom, haloRoom, haloRoom);
    setFixedWidth(width);
    m_icon = addAction(QIcon(), QLineEdit::LeadingPosition);
    applyIcon();
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_settingText) {
            emit edited(text);
        }
    });
}

void SearchField::setBoundText(const QString& text) {
    if (this->text() == text) {
        return;
    }
    // setText emits textChanged before it returns, so the flag has to be up around the call;
    // otherwise a caller that answers edited by setting text would hear its own change.
    m_settingText = true;
    setText(text);
    m_settingText = false;
}

void SearchField::setPrompt(const QString& prompt) {
    if (placeholderText() != prompt) {
        setPlaceholderText(prompt);
        setAccessibleName(prompt);
    }
}

void SearchField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyIcon();
    }
}

void SearchField::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        // Behind the box, which covers the halo's inner half.
        QPainter painter(this);
        // In a field 200 wide the contents run from 3 to 197, and the ring's rectangle from 3.5 to
        // 196.5.
        paintFocusRing(painter, QRectF(contentsRect()).adjusted(0.5, 0.5, -0.5, -0.5), 3,
                       Palette::focusRing().resolve(palette()));
    }
    QLineEdit::paintEvent(event);
}

void SearchField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    update();
}

void SearchField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
}

void SearchField::applyIcon() {
    const QColor colour = hueSolid(Hue::neutral).resolve(palette());
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0}) {
        // Drawn in a fixed colour at two pixel ratios, so the icon stays sharp on dense screens.
        icon.addPixmap(SymbolProvider::pixmap(QStringLiteral("magnifyingglass"), 16, colour, dpr));
    }
    m_icon->setIcon(icon);
}

} // namespace vantora
