/*
 * Puts a selectable, wrapping value label and an optional badge in one padded row inside the
 * well's frame.
 */
#include "ui/kit/FieldWell.h"

#include <QHBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

FieldWell::FieldWell(const QString& value, std::optional<FieldBadge> badge, QWidget* parent)
    : WellFrame(8, Palette::well(), Palette::stroke(), parent)
    , m_value(new KitLabel(value, TextStyle::body, Palette::textPrimary())) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The value alone has a stretch factor, so spare width goes to it and the badge stays at its
    // own size.
    row->addWidget(m_value, 1);
    if (badge) {
        row->addWidget(new FieldBadgeView(*badge), 0, Qt::AlignVCenter);
    }
    setMinimumHeight(38);
}

} // namespace vantora
