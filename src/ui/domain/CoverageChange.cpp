#include "ui/domain/CoverageChange.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/Chip.h"
#include "ui/domain/ChipTexts.h"
#include "ui/kit/Hue.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/domain/ChipLooks.h"

namespace vantora {

CoverageChange::CoverageChange(Coverage now, Coverage then, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Chip(ChipLooks::coverage(now), this));
    if (then != now) {
        auto* arrow = new QLabel(this);
        arrow->setPixmap(SymbolProvider::pixmap(QStringLiteral("arrow.right"), 10,
                                                hueSolid(Hue::neutral).resolve(palette()),
                                                2.0));
        arrow->setAccessibleName(QString());
        row->addWidget(arrow);
        ChipLook later = ChipLooks::coverage(then);
        later.accessibleName = ChipTexts::coverageChangeThenAccessibleName(then);
        row->addWidget(new Chip(later, this));
    }
    row->addStretch(0);
}

} // namespace vantora
