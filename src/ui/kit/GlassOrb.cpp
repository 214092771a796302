#include "ui/kit/GlassOrb.h"

#include <cmath>
#include <utility>

#include <QPainter>
#include <QPainterPath>

#include "platform/MotionPreference.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

namespace {

// How many degrees the beam's front takes to come up to its strongest.
constexpr double frontDegrees = 24;

} // namespace

GlassOrb::GlassOrb(double size, QString symbol, DynamicColor tint, bool sweeps,
                   const MotionPreference* motion, QWidget* parent)
    : QWidget(parent),
      m_size(size),
      m_symbol(std::move(symbol)),
      m_tint(std::move(tint)),
      m_sweeps(sweeps),
      m_motion(motion) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Decoration: the title and message beside it say what the empty state means.
    hideFromAccessibility(*this);
    m_turn.setInterval(stepMs);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // One turn each time the orb comes on screen, ending where it began: an orb left on
        // screen then stands still, and an idle window stays calm.
        if (m_clock.elapsed() >= turnMs) {
            m_turn.stop();
        }
        update(disc().toAlignedRect());
    });
}

QSize GlassOrb::sizeHint() const {
    // Room below for the shadow, which falls outside the disc.
    const int margin = static_cast<int>(std::ceil(shadowBlur(m_size) + shadowOffset(m_size)));
    return {static_cast<int>(std::ceil(m_size)) + 2 * margin,
            static_cast<int>(std::ceil(m_size)) + 2 * margin};
}

void GlassOrb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The beam turns only when asked for and when the user has not asked for less motion.
    if (m_sweeps && (m_motion == nullptr || !m_motion->reduced())) {
        m_clock.start();
        m_turn.start();
    }
}

void GlassOrb::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
    // The turn's images are drawn again the next time it is on screen.
    m_beams.clear();
}

QRectF GlassOrb::disc() const {
    return {QRectF(rect()).center() - QPointF(m_size / 2, m_size / 2), QSizeF(m_size, m_size)};
}

void GlassOrb::paintUnder(QPainter& painter, const QRectF& disc, bool dark) const {
    paintShadow(painter, disc, m_size / 2,
                ShadowLayer{Palette::glassShadow().resolve(dark).alphaF(), shadowBlur(m_size),
                            QPointF(0, shadowOffset(m_size))});
    QPainterPath circle;
    circle.addEllipse(disc);
    QLinearGradient body(disc.topLeft(), disc.bottomLeft());
    body.setColorAt(0, Palette::glassFill().resolve(dark));
    body.setColorAt(1, hueWash(Hue::accent).resolve(dark));
    painter.fillPath(circle, body);
}

void GlassOrb::paintOver(QPainter& painter, const QRectF& disc, bool dark,
                         const QColor& tint) const {
    QLinearGradient rim(disc.topLeft(), QPointF(disc.left(), disc.center().y()));
    rim.setColorAt(0, Palette::glassHighlight().resolve(dark));
    rim.setColorAt(1, Qt::transparent);
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(Palette::glassEdge().resolve(dark), 0.5));
    painter.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
    if (m_symbol.isEmpty()) {
        VantoraMark::paint(painter, disc.center(), 0.5 * m_size, tint);
    } else {
        const double side = symbolSize(m_size);
        SymbolProvider::paint(painter,
                              QRectF(disc.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                              m_symbol, tint);
    }
}

const GlassOrb::Layers& GlassOrb::layers(qreal ratio, bool dark, const QColor& tint) {
    if (m_layers.ratio == ratio && m_layers.dark == dark && m_layers.tint == tint.rgba() &&
        m_layers.under.size() == size() * ratio) {
        return m_layers;
    }
    m_beams.clear();
    const QRectF disc = this->disc();
    for (QPixmap* layer : {&m_layers.under, &m_layers.over}) {
        *layer = QPixmap(size() * ratio);
        layer->setDevicePixelRatio(ratio);
        layer->fill(Qt::transparent);
        QPainter painter(layer);
        painter.setRenderHint(QPainter::Antialiasing);
        if (layer == &m_layers.under) {
            paintUnder(painter, disc, dark);
        } else {
            paintOver(painter, disc, dark, tint);
        }
    }
    m_layers.ratio = ratio;
    m_layers.dark = dark;
    m_layers.tint = tint.rgba();
    return m_layers;
}

const QPixmap& GlassOrb::beam(int step, const QColor& tint) {
    if (m_beams.size() != steps) {
        m_beams.assign(steps, QPixmap());
    }
    QPixmap& frame = m_beams[step];
    if (!frame.isNull()) {
        return frame;
    }
    const qreal ratio = m_layers.ratio;
    frame = QPixmap((QSizeF(m_size, m_size) * ratio).toSize() + QSize(2, 2));
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(QPointF(1 / ratio, 1 / ratio), QSizeF(m_size, m_size));
    QPainterPath circle;
    circle.addEllipse(disc);
    const double angle = 360.0 * step / steps;
    // Qt's conical gradient runs counter-clockwise from its angle; ours turns clockwise,
    // rising from nothing at 3 o'clock to its strongest just above it. The beam's front comes
    // up over a few degrees rather than at once: a hard edge there reads as a wedge cut across
    // the disc, darkest in dark, where the beam brightens all the rest.
    QConicalGradient sweep(disc.center(), -angle);
    QColor faint = tint;
    faint.setAlphaF(0);
    QColor strong = tint;
    strong.setAlphaF(0.18f);
    sweep.setColorAt(0, faint);
    sweep.setColorAt(frontDegrees / 360.0, strong);
    sweep.setColorAt(1, faint);
    painter.fillPath(circle, sweep);
    return frame;
}

void GlassOrb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = KitPaint::isDark(this);
    const QColor tint = m_tint.resolve(palette());
    const qreal ratio = devicePixelRatioF();
    const Layers& still = layers(ratio, dark, tint);
    painter.drawPixmap(0, 0, still.under);
    if (m_sweeps) {
        const int step = isTurning() ? int(m_clock.elapsed() / stepMs % steps) : 0;
        if (dark) {
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
        }
        painter.drawPixmap(disc().topLeft() - QPointF(1 / ratio, 1 / ratio), beam(step, tint));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.drawPixmap(0, 0, still.over);
}

} // namespace vantora
