/*
 * Builds a settings card in two parts stacked in a column: an optional heading line, then a framed
 * surface whose row layout callers fill through rows().
 */
#include "ui/kit/FormSection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

// The surface must exist before the row layout that is installed on it, which the order of the
// members ensures.
FormSection::FormSection(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_surface(new WellFrame(10, Palette::surface(), Palette::separator(), this))
    , m_rows(new QVBoxLayout(m_surface)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!title.isEmpty()) {
        auto* heading = new QWidget(this);
        auto* line = new QHBoxLayout(heading);
        line->setContentsMargins(4, 0, 0, 0);
        line->setSpacing(6);
        auto* label =
            new KitLabel(title, TextStyle::subheadline, Palette::textSecondary(), heading);
        line->addWidget(label);
        if (trailing != nullptr) {
            trailing->setParent(heading);
            line->addWidget(trailing);
        }
        // Takes the spare width, so the title and the trailing widget stay together at the left.
        line->addStretch();
        column->addWidget(heading);
    }
    m_rows->setContentsMargins(14, 10, 14, 10);
    m_rows->setSpacing(8);
    column->addWidget(m_surface);
}

} // namespace vantora
