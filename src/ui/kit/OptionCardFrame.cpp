#include "ui/kit/OptionCardFrame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

OptionCardFrame::OptionCardFrame(QWidget* parent)
    : QAbstractButton(parent)
    , m_selection(new QVariantAnimation(this)) {
    setCheckable(true);
    m_selection->setDuration(120);
    m_selection->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_selection, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
        // From where the card is drawn now: mid-way, or the other end at rest.
        const double from = m_selection->state() == QAbstractAnimation::Running
                                ? m_selection->currentValue().toDouble()
                                : (selected ? 0.0 : 1.0);
        m_selection->stop();
        // A card not on screen takes its new look at once.
        if (!isVisible()) {
            update();
            return;
        }
        m_selection->setStartValue(from);
        m_selection->setEndValue(selected ? 1.0 : 0.0);
        m_selection->start();
    });
    setFocusPolicy(Qt::StrongFocus);
    // A button hands its children the button text colour; the texts laid out on a card keep
    // their own colours, as on any panel.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // Sized by its content, as a plain panel is, not held to a button's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

double OptionCardFrame::shownSelection() const {
    if (m_selection->state() == QAbstractAnimation::Running) {
        return m_selection->currentValue().toDouble();
    }
    return isChecked() ? 1.0 : 0.0;
}

void OptionCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    const double shown = shownSelection();
    const auto blend = [shown](const QColor& from, const QColor& to) {
        const auto mix = [shown](float a, float b) { return a + (b - a) * float(shown); };
        return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                                mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
    };
    fillRounded(painter, rect(), radius,
                blend(Palette::well().resolve(dark), Palette::accentWash().resolve(dark)));
    strokeRoundedInside(painter, rect(), radius,
                        blend(Palette::separator().resolve(dark), Palette::accent().resolve(dark)),
                        borderWidth(false) + (borderWidth(true) - borderWidth(false)) * shown);
}

void OptionCardFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace vantora
