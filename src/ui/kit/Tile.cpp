/*
 * Builds a small panel out of a label, a value and an optional note, all fixed when it is made.
 * The constructor makes the parts first and then places them in one of two layouts, so both
 * arrangements share the same fonts and colours. The texts are joined into one accessible name
 * while the parts are hidden from assistive technology, and painting adds only the rounded
 * background and its edge.
 */
#include "ui/kit/Tile.h"

#include <initializer_list>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/Graphemes.h"
#include "ui/kit/Hue.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/FittingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

Tile::Tile(const QString& label, const QString& value, std::optional<Note> note, bool wide,
           QWidget* parent)
    : QWidget(parent) {
    auto* labelText = new KitLabel(label, TextStyle::footnote, hueColor(Hue::neutral), this);
    // One line that shrinks to 0.7 of its size before it is cut.
    auto* valueText = new FittingLabel(value, TextStyle::numeral, Palette::textPrimary(), 0.7, this);
    valueText->setObjectName(QStringLiteral("tileValue"));
    // This replaces the size that came with the numeral style, so the text's length decides: 12
    // characters still get 20 pixels, 13 get 15.
    if (usesLargeValue(value)) {
        valueText->setPixelFont(20, QFont::DemiBold);
    } else {
        valueText->setPixelFont(15, QFont::DemiBold);
    }
    // Stays null without a note, which both layouts and the hiding of the parts below check for.
    QWidget* noteRow = nullptr;
    if (note) {
        noteRow = new QWidget(this);
        auto* row = new QHBoxLayout(noteRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        if (!note->symbol.isEmpty()) {
            // Held at the top so the symbol stays beside the first line when the note wraps to
            // two.
            row->addWidget(new SymbolGlyph(note->symbol, 9, note->tint, noteRow), 0, Qt::AlignTop);
        }
        auto* noteText = new KitLabel(note->text, TextStyle::footnote, note->tint, noteRow);
        noteText->setWordWrap(true);
        // At most two lines: the label is capped at two line heights.
        noteText->setMaximumHeight(noteText->fontMetrics().lineSpacing() * 2);
        row->addWidget(noteText, 1);
    }
    if (wide) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(labelText);
        if (noteRow != nullptr) {
            texts->addWidget(noteRow);
        }
        // The texts have the only stretch, so spare width goes to them and the value keeps to the
        // trailing edge.
        row->addLayout(texts, 1);
        row->addSpacing(8);
        row->addWidget(valueText, 0, Qt::AlignVCenter | Qt::AlignRight);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(3);
        column->addWidget(labelText);
        column->addWidget(valueText);
        if (noteRow != nullptr) {
            column->addWidget(noteRow);
        }
    }
    // One element for assistive technology, read as its name: its parts say nothing apart.
    setAccessibleName(label + QStringLiteral(", ") + value +
                      (note ? QStringLiteral(", ") + note->text : QString()));
    for (QWidget* part : std::initializer_list<QWidget*>{labelText, valueText, noteRow}) {
        if (part != nullptr) {
            hideFromAccessibility(*part);
        }
    }
    // Tiles share out the width of their row but keep the height their layout asks for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool Tile::usesLargeValue(const QString& value) {
    // Counts graphemes, not UTF-16 units, so a character made of several code points, such as an
    // accented letter or an emoji, counts once.
    return Graphemes::count(value) < 13;
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The colours are resolved at each paint, so a changed palette shows at the next one. The edge
    // comes second, or the fill would cover it.
    fillRounded(painter, rect(), 10, Palette::well().resolve(pal));
    strokeRoundedInside(painter, rect(), 10, Palette::stroke().resolve(pal), 0.5);
}

} // namespace vantora
