/*
 * Lays out a page's heading as one row: a text column that takes the spare width, with the title
 * line above the subtitle, and the accessory beside it. Optional parts are created or added only
 * when given.
 */
#include "ui/kit/PageHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/HeadingLabel.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/Palette.h"

namespace vantora {

PageHeader::PageHeader(const QString& title, std::optional<QString> subtitle,
                       std::optional<QString> info, QWidget* accessory, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new HeadingLabel(title, TextStyle::largeTitle));
    if (info) {
        titleRow->addWidget(new InfoButton(*info, title));
    }
    // Takes up the rest of the line, so the info button stays right beside the title.
    titleRow->addStretch(1);
    text->addLayout(titleRow);
    if (subtitle) {
        auto* label = new KitLabel(*subtitle, TextStyle::callout, Palette::textSecondary());
        label->setWordWrap(true);
        text->addWidget(label);
    }
    row->addLayout(text, 1);
    if (accessory) {
        // Adding the accessory to the layout makes this header its parent, which then deletes it.
        row->addWidget(accessory, 0, Qt::AlignVCenter);
    }
}

} // namespace vantora
