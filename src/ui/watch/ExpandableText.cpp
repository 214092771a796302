#include "ui/watch/ExpandableText.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

namespace vantora {

ExpandableText::ExpandableText(const QString& text, bool expanded, int lines, QWidget* parent)
    : QWidget(parent)
    , m_text(new KitLabel(text, TextStyle::body, Palette::textPrimary()))
    , m_toggle(new QPushButton(expanded ? QStringLiteral("Less") : QStringLiteral("More"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!expanded) {
        m_text->setMaximumHeight(lines * m_text->fontMetrics().lineSpacing());
    }
    column->addWidget(m_text);
    auto* button = static_cast<QPushButton*>(m_toggle);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; }"));
    QPalette ink = button->palette();
    ink.setColor(QPalette::ButtonText, hueColor(Hue::accent).resolve(palette()));
    button->setPalette(ink);
    // Short texts have nothing to unfold.
    column->addWidget(button, 0, Qt::AlignLeft);
    button->setVisible(needsToggle(text, lines));
    connect(button, &QPushButton::clicked, this,
            [this, expanded] { emit toggleRequested(!expanded); });
}

bool ExpandableText::needsToggle(const QString& text, int lines) {
    return text.size() > 400 || text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > lines;
}

} // namespace vantora
