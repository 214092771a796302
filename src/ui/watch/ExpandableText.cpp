/*
 * Shows a text cut to a number of lines, with a "More" or "Less" link below it. A click does not
 * unfold anything here: it emits the wanted state, and the owner has to act on it.
 */
#include "ui/watch/ExpandableText.h"

#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"

namespace vantora {

ExpandableText::ExpandableText(const QString& text, bool expanded, int lines, QWidget* parent)
    : QWidget(parent)
    , m_text(new KitLabel(text, TextStyle::body, Palette::textPrimary()))
    , m_toggle(new LinkButton(expanded ? QStringLiteral("Less") : QStringLiteral("More"), nullptr, 12,
                              QFont::Medium)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!expanded) {
        // With 3 lines and a line spacing of 17 the text is cut at 51 pixels.
        m_text->setMaximumHeight(lines * m_text->fontMetrics().lineSpacing());
    }
    column->addWidget(m_text);
    m_toggle->setObjectName(QStringLiteral("moreText"));
    // Short texts have nothing to unfold.
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
    // Comes after the layout has given the link its parent, because showing it without one would
    // open a separate window. The test ignores expanded, so a long text keeps its "Less".
    m_toggle->setVisible(needsToggle(text, lines));
    connect(m_toggle, &QAbstractButton::clicked, this,
            [this, expanded] { emit toggleRequested(!expanded); });
}

bool ExpandableText::needsToggle(const QString& text, int lines) {
    // Judges by the text, not by its layout: for 3 lines, four non-empty paragraphs or 401
    // characters are enough.
    return text.size() > 400 || text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > lines;
}

} // namespace vantora
