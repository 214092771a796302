/*
 * Paints a checkable card and fades its border and corner mark between the unselected and the
 * selected look. A toggle updates the accessible state and starts m_selection, whose values each
 * ask for a repaint; paintEvent then takes one measure from shownSelection(), 0 to 1, for the
 * border's colour and width and for the mark. When no fade runs, the checked state alone gives
 * that measure.
 */
#include "ui/account/SourceCard.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/account/ClickThrough.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

SourceCard::SourceCard(QString symbol, const QString& title, const QString& detail,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_selection(new QVariantAnimation(this)) {
    setCheckable(true);
    // toggled is emitted only on a change, so the starting state has to be set by hand.
    setAccessibleSelected(*this, false);
    connect(m_selection, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // A toggle during a fade sets out from the value reached so far: a card unchecked at 0.4 on
    // its way up fades from 0.4 to 0, without first jumping to 1.
    connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
        setAccessibleSelected(*this, selected);
        // The same short ease whatever the motion setting: nothing moves, only colours change.
        const double from = m_selection->state() == QAbstractAnimation::Running
                                ? m_selection->currentValue().toDouble()
                                : (selected ? 0.0 : 1.0);
        if (!isVisible()) {
            // A card not on screen takes its new look at once.
            m_selection->stop();
            // Stopping the animation reports no new value, so the repaint is requested here.
            update();
            return;
        }
        runMotion(*m_selection, from, selected ? 1.0 : 0.0, Motion::reduced());
    });
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(new StepIcon(m_symbol, 32, 14, 8, this));
    layout->addWidget(new KitLabel(title, TextStyle::subheadline, Palette::textPrimary(), this));
    auto* text = new KitLabel(detail, TextStyle::caption, Palette::textSecondary(), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
    passClicksToCard(this);
}

void SourceCard::keyPressEvent(QKeyEvent* event) {
    // Keys that pressOnReturn does not take go to the base class, which handles Space.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

double SourceCard::shownSelection() const {
    if (m_selection->state() == QAbstractAnimation::Running) {
        // The clamp keeps the result usable as an opacity, both as it is and as 1 - shown.
        return std::clamp(m_selection->currentValue().toDouble(), 0.0, 1.0);
    }
    return isChecked() ? 1.0 : 0.0;
}

void SourceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    const double shown = shownSelection();
    const QColor accent = hueSolid(Hue::accent).resolve(dark);
    fillRounded(painter, rect(), 12, Palette::surface().resolve(dark));
    // The border grows with the fade: 1 wide when unselected, 1.5 halfway and 2 when selected.
    strokeRoundedInside(painter, rect(), 12,
                        HoverFade::blend(Palette::stroke().resolve(dark), accent, shown),
                        1 + shown);
    // The keys' ring sits just inside the border, so it reads apart from a selected card's.
    if (hasFocus()) {
        // The ring is inset by 3, and its radius of 9 is the card's 12 less that 3, so the two
        // corners run parallel.
        strokeRoundedInside(painter, QRectF(rect()).adjusted(3, 3, -3, -3), 9,
                            Palette::focusIndicator().resolve(dark), 2);
    }
    // The empty ring gives way to the filled tick, each drawn as far as the change has come.
    const QRectF tick(width() - 16 - 18, 16 + 7, 18, 18);
    // On a card 200 wide the mark spans 166 to 184, which leaves the layout's margin of 16 at the
    // right.
    const QColor tickColour = HoverFade::blend(Palette::track().resolve(dark), accent, shown);
    // The two opacities add up to 1: at 0.25 the ring is drawn at 0.75 and the tick at 0.25. This
    // comes after the border and focus ring because the painter's opacity would fade them as well.
    painter.setOpacity(1 - shown);
    SymbolProvider::paint(painter, tick, QStringLiteral("circle"), tickColour);
    painter.setOpacity(shown);
    SymbolProvider::paint(painter, tick, QStringLiteral("checkmark.circle.fill"), tickColour);
}

} // namespace vantora
