/*
 * Stacks three left-aligned placeholder blocks in a padded column and paints the rounded, outlined
 * surface behind them.
 */
#include "ui/kit/SkeletonTile.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

SkeletonTile::SkeletonTile(const MotionPreference* motion, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    for (const double width : {60.0, 90.0, 110.0}) {
        // The middle block is 16 high and the others 8, so the column asks for 72 in all: 32 of
        // blocks, two gaps of 8 and two margins of 12.
        column->addWidget(new SkeletonBlock(width, width == 90.0 ? 16 : 8, 6, motion, this), 0,
                          Qt::AlignLeft);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A stand-in for a tile still loading has nothing to read out, nor its blocks.
    hideFromAccessibility(*this);
}

void SkeletonTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    fillRounded(painter, rect(), 10, Palette::well().resolve(pal));
    strokeRoundedInside(painter, rect(), 10, Palette::separator().resolve(pal), 0.5);
}

} // namespace vantora
