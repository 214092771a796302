#include "ui/kit/PlanBits.h"

#include <QLayout>
#include <QWidget>

#include <QHBoxLayout>

#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora::PlanBits {

KitLabel* label(const QString& text, int pixelSize, QFont::Weight weight, DynamicColor colour,
                bool wraps) {
    auto* made = new KitLabel(text, TextStyle::body, std::move(colour));
    made->setPixelFont(pixelSize, weight);
    made->setWordWrap(wraps);
    return made;
}

KitLabel* heading(const QString& text, int pixelSize, QFont::Weight weight, bool wraps) {
    auto* made = new HeadingLabel(text, TextStyle::body);
    made->setPixelFont(pixelSize, weight);
    made->setWordWrap(wraps);
    return made;
}

QWidget* statusRow(const QString& text, const QString& symbol, DynamicColor tint,
                   QFont::Weight weight) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    box->addWidget(new SymbolGlyph(symbol, 13, std::move(tint)), 0, Qt::AlignTop);
    // One line wherever the row has room for it: a plain wrapping label asks for about half its
    // sentence's width, and so broke a short warning in two beside an empty page.
    auto* sentence = new AnywhereWrapLabel(text, TextStyle::body, Palette::textPrimary());
    sentence->setPixelFont(13, weight);
    // Its first line stays beside the symbol when the row it sits in is taller.
    sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->addWidget(sentence, 1);
    row->setAccessibleName(text);
    return row;
}

QString drawable(const QString& symbol) {
    return isKnownSymbol(symbol) || SymbolProvider::has(symbol) ? symbol : QString();
}

void paintSymbol(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& colour) {
    if (SymbolProvider::has(symbol)) {
        SymbolProvider::paint(painter, box, symbol, colour);
    } else {
        vantora::paintSymbol(painter, symbol, box, colour);
    }
}

void setText(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace vantora::PlanBits
