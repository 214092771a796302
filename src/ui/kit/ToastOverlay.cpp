#include "ui/kit/ToastOverlay.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

ToastOverlay::ToastOverlay(ToastCenter* center, QWidget* window)
    : QWidget(window)
    , m_center(center)
    , m_motion(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    connect(center, &ToastCenter::changed, this, &ToastOverlay::react);
    connect(m_motion, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_motion, &QVariantAnimation::finished, this, &ToastOverlay::follow);
    react();
}

double ToastOverlay::presence() const {
    const QVariant value = m_motion->currentValue();
    if (!value.isValid()) {
        return m_showing ? 1.0 : 0.0;
    }
    return std::clamp(value.toDouble(), 0.0, 1.0);
}

double ToastOverlay::scale() const {
    return m_scales ? restingScale + (1 - restingScale) * presence() : 1.0;
}

void ToastOverlay::react() {
    const std::optional<QString>& message = m_center->message();
    if (message) {
        // A new text replaces the one on screen at once; only a toast not yet up comes in.
        m_text = *message;
    }
    if (message.has_value() != m_showing) {
        const double from = presence();
        m_showing = message.has_value();
        m_scales = !m_center->reduceMotion();
        if (m_showing) {
            runMotion(*m_motion, from, 1.0, Motion::reduced());
        } else {
            m_motion->stop();
            m_motion->setStartValue(from);
            m_motion->setEndValue(0.0);
            m_motion->setDuration(hideMs);
            m_motion->setEasingCurve(QEasingCurve::OutQuad);
            m_motion->start();
        }
    }
    follow();
    update();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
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
    setVisible(m_showing || m_motion->state() == QAbstractAnimation::Running);
    raise();
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    const double opacity = presence();
    if (opacity <= 0 || m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = pixelFont(this->font(), 13, QFont::DemiBold);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
    const QSizeF bubble(14 + 15 + 8 + textWidth + 14, 8 + 18 + 8);
    const QRectF box((width() - bubble.width()) / 2, height() - 28 - bubble.height(),
                     bubble.width(), bubble.height());
    painter.setOpacity(opacity);
    const double factor = scale();
    painter.translate(box.center());
    painter.scale(factor, factor);
    painter.translate(-box.center());
    const QPalette& colours = palette();
    paintGlass(painter, box, box.height() / 2, isDarkPalette(colours), true);
    paintSymbol(painter, QStringLiteral("checkmark.circle"),
                QRectF(box.left() + 14, box.center().y() - 7.5, 15, 15),
                hueSolid(Hue::success).resolve(colours));
    painter.setPen(Palette::textPrimary().resolve(colours));
    painter.drawText(QRectF(box.left() + 14 + 15 + 8, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace vantora
