/*
 * Lays out one step as a fixed-size number badge beside a wrapping Markdown label. Text and fonts
 * are set once in the constructor. Colours are resolved to plain values in applyColours, so it
 * runs at the end of construction and again whenever the palette changes.
 */
#include "ui/settings/ASCKeyStep.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

ASCKeyStep::ASCKeyStep(int number, const QString& markdown, QWidget* parent)
    : QWidget(parent)
    , m_badge(new QLabel(QString::number(number), this))
    , m_text(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setFont(pixelFont(font(), 11, QFont::DemiBold));
    // The 18 pixel square and the 9px corner radius in applyColours together make a circle; change
    // one with the other.
    m_badge->setFixedSize(18, 18);
    m_badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_badge, 0, Qt::AlignTop);
    m_text->setTextFormat(Qt::MarkdownText);
    m_text->setText(markdown);
    m_text->setFont(textStyleFont(TextStyle::body));
    m_text->setWordWrap(true);
    // Assistive technology reads a label's text as written, marks and all; it gets the words.
    QTextDocument plain;
    plain.setMarkdown(markdown);
    m_text->setAccessibleName(plain.toPlainText());
    layout->addWidget(m_text, 1, Qt::AlignTop);
    applyColours();
}

void ASCKeyStep::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The palette that applyColours sets goes to the child label, so it does not bring this event
    // back here.
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
    }
}

void ASCKeyStep::applyColours() {
    const QPalette& current = palette();
    const QColor accent = hueColor(Hue::accent).resolve(current);
    const QColor wash = hueWash(Hue::accent).resolve(current);
    // HexArgb keeps the alpha of a translucent wash, which the shorter RGB form would drop.
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; }")
            .arg(accent.name(QColor::HexArgb), wash.name(QColor::HexArgb)));
    QPalette ink = m_text->palette();
    ink.setColor(QPalette::WindowText, Palette::textPrimary().resolve(current));
    m_text->setPalette(ink);
}

} // namespace vantora
