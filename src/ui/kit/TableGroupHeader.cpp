/*
 * Builds the heading row for a group of table rows and the heading for a grid column. Both are put
 * together whole in their constructors and keep no pointers to their parts, so a new title or
 * count takes a new header.
 */
#include "ui/kit/TableGroupHeader.h"

#include <QHBoxLayout>

#include "platform/NumberFormats.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

// A count of 0 is still spoken; only an absent count leaves the title alone.
QString tableGroupHeaderSpoken(const QString& title, std::optional<qint64> count) {
    return count ? title + QStringLiteral(", ") + formatCount(*count) : title;
}

TableGroupHeader::TableGroupHeader(const QString& title, const QString& symbol, DynamicColor tint,
                                   std::optional<qint64> count, std::optional<QString> info,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // One heading for assistive technology, its name saying the count: the parts beside the
    // title say nothing apart.
    auto* glyph = new SymbolGlyph(symbol, 12, std::move(tint));
    // Only the box widens: the symbol is fitted to the shorter side, so it stays 12 units large
    // with 2 spare on either side.
    glyph->setFixedWidth(16);
    row->addWidget(glyph);
    auto* heading = new HeadingLabel(title, TextStyle::subheadline);
    heading->setAccessibleName(tableGroupHeaderSpoken(title, count));
    row->addWidget(heading);
    if (count) {
        auto* number = new KitLabel(formatCount(*count), TextStyle::caption,
                                    Palette::textTertiary());
        hideFromAccessibility(*number);
        row->addWidget(number);
    }
    if (info) {
        row->addWidget(new InfoButton(*info, title));
    }
    // Takes up the spare width, so the parts stay together at the leading edge.
    row->addStretch(1);
}

GridHeader::GridHeader(const QString& title, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new KitLabel(title, TextStyle::footnote, Palette::textSecondary());
    label->setPixelFont(11, QFont::Medium);
    // The label is alone in the row and gets its full width, so the alignment places the text
    // across the whole header.
    label->setAlignment(alignment);
    row->addWidget(label);
}

} // namespace vantora
