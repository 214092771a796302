#include "ui/kit/SheetFooter.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

SheetFooter::SheetFooter(QWidget* leading, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(8);
    if (leading != nullptr) {
        row->addWidget(leading);
    }
    // The ends stay at least 28 px apart, a 12-px gap with the row's spacing on both sides; the
    // layout puts its spacing before the gap only, so the gap carries the second one.
    row->addSpacing(12 + row->spacing());
    row->addStretch(1);
    if (trailing != nullptr) {
        row->addWidget(trailing);
    }
}

void SheetFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), Palette::well().resolve(pal));
    const double line = hairlineThickness(painter.device()->devicePixelRatioF());
    painter.fillRect(QRectF(0, 0, width(), line), Palette::separator().resolve(pal));
}

} // namespace vantora
