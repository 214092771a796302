/*
 * Paints the toast centre's message as a capsule near the bottom of a child widget as large as the
 * window. A change in the centre and certain events of the window both lead to follow, which
 * matches size, visibility and stacking; paintEvent then reads the message afresh. The centre is
 * held as a plain pointer and read on each of these paths, so it has to stay alive as long as they
 * can run.
 */
#include "ui/plan/ToastOverlay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/plan/ToastCenter.h"

namespace vantora {

ToastOverlay::ToastOverlay(ToastCenter* center, QWidget* window)
    : QWidget(window)
    , m_center(center) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    connect(center, &ToastCenter::changed, this, [this] {
        follow();
        // When one message replaces another, size and visibility stay the same, so the repaint has
        // to be asked for.
        update();
    });
    follow();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A child added later would be stacked above the overlay, so follow has to raise it again. The
    // event is only watched and still reaches the window.
    if (watched == parent() && (event->type() == QEvent::Resize ||
                                event->type() == QEvent::ChildAdded)) {
        follow();
    }
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::follow() {
    if (auto* window = parentWidget()) {
        setGeometry(window->rect());
    }
    setVisible(m_center->message().has_value());
    raise();
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    if (!m_center->message()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = pixelFont(this->font(), 13, QFont::DemiBold);
    painter.setFont(font);
    const QString text = *m_center->message();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Padding, symbol, gap, text, padding: a text 100 wide gives a bubble of 151 by 34, whose ends
    // are rounded at 17.
    const QSizeF bubble(14 + 15 + 8 + textWidth + 14, 8 + 18 + 8);
    const QRectF box((width() - bubble.width()) / 2, height() - 28 - bubble.height(),
                     bubble.width(), bubble.height());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    const QPalette& colours = palette();
    painter.fillPath(capsule, Palette::surface().resolve(colours));
    painter.setPen(QPen(Palette::glassEdge().resolve(colours), 1));
    painter.drawPath(capsule);
    paintSymbol(painter, QStringLiteral("checkmark.circle"),
                QRectF(box.left() + 14, box.center().y() - 7.5, 15, 15),
                hueSolid(Hue::success).resolve(colours));
    painter.setPen(Palette::textPrimary().resolve(colours));
    painter.drawText(QRectF(box.left() + 14 + 15 + 8, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace vantora
