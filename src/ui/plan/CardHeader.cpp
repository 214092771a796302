/*
 * Lays out a title, an optional info button and an optional trailing widget in one row, with the
 * trailing widget pushed to the far end.
 */
#include "ui/plan/CardHeader.h"

#include <QHBoxLayout>

#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/PlanBits.h"

namespace vantora {

CardHeader::CardHeader(const QString& title, std::optional<QString> info, QWidget* trailing,
                       QWidget* parent)
    : QWidget(parent)
    , m_title(PlanBits::heading(title, 17, QFont::DemiBold)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_title);
    if (info) {
        row->addWidget(new InfoButton(*info, title));
    }
    // The stretch takes the spare width; the fixed 12 after it remains when none is left.
    row->addStretch(1);
    row->addSpacing(12);
    if (trailing) {
        row->addWidget(trailing);
    }
}

} // namespace vantora
