/*
 * Two small layout builders: SectionHeader sets a title, an optional info button and an optional
 * trailing widget in a row, and PageSection puts such a header above its content. The layouts take
 * the widgets added to them as children of the widget they lay out.
 */
#include "ui/kit/SectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/HeadingLabel.h"
#include "ui/kit/InfoButton.h"

namespace vantora {

SectionHeader::SectionHeader(const QString& title, std::optional<QString> info,
                             QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new HeadingLabel(title, TextStyle::headline));
    if (info) {
        row->addWidget(new InfoButton(*info, title));
    }
    // Spacer items take no layout spacing beside them, so this is the whole minimum gap.
    row->addSpacing(12);
    // Takes up the spare width, so the trailing widget sits at the far edge.
    row->addStretch(1);
    if (trailing) {
        row->addWidget(trailing);
    }
}

PageSection::PageSection(const QString& title, std::optional<QString> info, QWidget* content,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionHeader(title, std::move(info), trailing));
    // Content may be null, which leaves the header alone.
    if (content) {
        column->addWidget(content);
    }
}

} // namespace vantora
