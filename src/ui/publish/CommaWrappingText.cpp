/*
 * Lays out one label per piece in a flow layout, so that lines break between pieces, and keeps the
 * whole text for text() and the accessible name.
 */
#include "ui/publish/CommaWrappingText.h"

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KitLabel.h"

namespace vantora {

CommaWrappingText::CommaWrappingText(const QString& text, TextStyle style, DynamicColor colour,
                                     QWidget* parent)
    : QWidget(parent)
    , m_text(text) {
    auto* flow = new FlowLayout(0, 2, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& piece : pieces(text)) {
        auto* label = new KitLabel(piece, style, colour, this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The pieces are one text to assistive technology, read out whole by the view's name.
        hideFromAccessibility(*label);
        flow->addWidget(label);
    }
    setAccessibleName(text);
    // Lets the parent layout ask how tall the wrapped pieces are at a given width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList CommaWrappingText::pieces(const QString& text) {
    QStringList parts = text.split(QLatin1Char(','));
    // The last part gets no comma, so joining the pieces gives the text back: "a,b" becomes "a,"
    // and "b", while "a," becomes "a," and an empty piece.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        parts[i] += QLatin1Char(',');
    }
    return parts;
}

void CommaWrappingText::setFontWeight(QFont::Weight weight) {
    for (KitLabel* label : findChildren<KitLabel*>()) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
}

} // namespace vantora
