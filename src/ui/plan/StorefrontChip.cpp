/*
 * A button made of ordinary labels in a row, over a capsule it paints itself. The labels give the
 * chip its size and let clicks through, so the press, focus and keyboard handling stay with the
 * one button. The storefront code is kept as given, while the name shown and spoken comes from the
 * storefront looked up for it.
 */
#include "ui/plan/StorefrontChip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "model/Storefront.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/PlanBits.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

StorefrontChip::StorefrontChip(const QString& code, QWidget* parent)
    : QAbstractButton(parent)
    , m_code(code) {
    const Storefront storefront = storefrontForCode(code);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    // A flag is made only from a two-character code. Any other length gets an empty label in its
    // place, so the row still has its four parts.
    const QList<QWidget*> parts{
        PlanBits::label(code.size() == 2 ? flagEmoji(code) : QString(), 12, QFont::Normal,
                        Palette::textPrimary()),
        PlanBits::label(storefront.name(), 12, QFont::Medium, Palette::textPrimary()),
        PlanBits::label(QStringLiteral("Plan"), 12, QFont::Normal, Palette::textTertiary()),
        new SymbolGlyph(QStringLiteral("chevron.right"), 9, Palette::textTertiary()),
    };
    for (QWidget* part : parts) {
        // The whole capsule is the button: its parts let every click through to it.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part, 0, Qt::AlignVCenter);
    }
    // The text is not drawn by paintEvent, which paints only the capsule; the visible name is the
    // label above.
    setText(storefront.name());
    setAccessibleName(storefront.name() + QStringLiteral(" Plan"));
    setToolTip(QStringLiteral("Open the plan for ") + storefront.storefrontNameInSentence());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Reads the layout the constructor installs. minimumSizeHint returns the same size and the policy
// is fixed, so a parent layout has no reason to squeeze the labels.
QSize StorefrontChip::sizeHint() const {
    return layout()->sizeHint();
}

void StorefrontChip::keyPressEvent(QKeyEvent* event) {
    // A key that pressOnReturn does not take goes to the base class, which handles Space.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void StorefrontChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // A half-point outline drawn inside the capsule's edge.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath capsule;
    // The radius is half the inset height, which makes the ends half circles: a chip 28 high gives
    // a box of 27.5 and a radius of 13.75.
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, Palette::surface().resolve(colours));
    painter.setPen(QPen(Palette::separator().resolve(colours), 0.5));
    painter.drawPath(capsule);
    // The focus ring follows the same path and is drawn last, so it covers the thin outline.
    if (hasFocus()) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(colours), 2));
        painter.drawPath(capsule);
    }
}

} // namespace vantora
