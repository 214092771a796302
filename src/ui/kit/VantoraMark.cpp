#include "ui/kit/VantoraMark.h"

#include <utility>

#include <QAccessibleWidget>
#include <QPainter>

#include "ui/kit/VantoraGlyph.h"

namespace vantora {

namespace {

// What assistive technology is told of the mark: no role, nothing to read and nothing on
// screen, so that it passes over the decoration as a whole.
class VantoraMarkAccessible : public QAccessibleWidget {
public:
    explicit VantoraMarkAccessible(QWidget* mark)
        : QAccessibleWidget(mark, QAccessible::NoRole) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* vantoraMarkAccessibleFactory(const QString&, QObject* object) {
    if (auto* mark = qobject_cast<VantoraMark*>(object)) {
        return new VantoraMarkAccessible(mark);
    }
    return nullptr;
}

} // namespace

VantoraMark::VantoraMark(double size, DynamicColor colour, QWidget* parent)
    : QWidget(parent),
      m_size(size),
      m_colour(std::move(colour)) {
    // Before anything asks about the mark: assistive technology keeps the first answer.
    static const bool hidden = [] {
        QAccessible::installFactory(&vantoraMarkAccessibleFactory);
        return true;
    }();
    Q_UNUSED(hidden);
    setFixedSize(sizeHint());
}

void VantoraMark::paint(QPainter& painter, QPointF centre, double size, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, VantoraGlyph::strokeWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square(centre.x() - size / 2, centre.y() - size / 2, size, size);
    painter.drawPath(VantoraGlyph::path(square));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double dot = VantoraGlyph::dotDiameter(size);
    painter.drawEllipse(QPointF(centre.x(), centre.y() - VantoraGlyph::dotLift(size)), dot / 2,
                        dot / 2);
    painter.restore();
}

QSize VantoraMark::sizeHint() const {
    return {qCeil(m_size), qCeil(m_size)};
}

void VantoraMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()).center(), m_size, m_colour.resolve(palette()));
}

} // namespace vantora
