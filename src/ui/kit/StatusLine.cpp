/*
 * Lays out a tinted symbol beside a wrapping text label, and maps a tone to its symbol and tint.
 * The text starts in a plain label that setMaxLines can swap, once, for a line-limited one. From
 * then on both label pointers refer to the same object, so styling goes through either, while
 * reading and writing the text must use the limited label's full text.
 */
#include "ui/kit/StatusLine.h"

#include <QHBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

StatusTone statusTone(Hue tone) {
    switch (tone) {
    case Hue::accent:
        return {QStringLiteral("info.circle"), Palette::accent()};
    case Hue::success:
        return {QStringLiteral("checkmark.circle"), Palette::success()};
    case Hue::warning:
        return {QStringLiteral("exclamationmark.triangle"), Palette::warning()};
    case Hue::danger:
        return {QStringLiteral("xmark.circle"), Palette::danger()};
    case Hue::teal:
    case Hue::indigo:
    case Hue::neutral:
        break;
    }
    // Teal, indigo and neutral share the hourglass. Without a default label, compilers can warn
    // when a new hue is not handled above.
    return {QStringLiteral("hourglass"), Palette::textSecondary()};
}

StatusLine::StatusLine(const QString& text, const QString& symbol, DynamicColor tint,
                       QWidget* parent)
    : QWidget(parent)
    , m_text(new KitLabel(text, TextStyle::body, Palette::textPrimary()))
    , m_symbol(new SymbolGlyph(symbol, 14, std::move(tint))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_text->setWordWrap(true);
    // The 18-pixel line of 13-pixel text puts the first line's middle 9 pixels down; the
    // 14-pixel symbol sits level with it.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    m_symbol->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_text, 1);
    setAccessibleName(text);
}

StatusLine::StatusLine(const QString& text, Hue tone, QWidget* parent)
    : StatusLine(text, statusTone(tone).symbol, statusTone(tone).tint, parent) {}

QString StatusLine::text() const {
    // The limited label may show a cut text, so the whole sentence is asked for instead.
    return m_limited != nullptr ? m_limited->fullText() : m_text->text();
}

void StatusLine::setText(const QString& text) {
    if (m_limited != nullptr) {
        m_limited->setFullText(text);
    } else {
        m_text->setText(text);
    }
    // Each telling reaches assistive technology; an unchanged line tells nothing.
    if (accessibleName() != text) {
        setAccessibleName(text);
    }
}

void StatusLine::setMaxLines(int maxLines) {
    // The first limit stays: after one call with 2, a later call with 5 changes nothing.
    if (m_limited != nullptr) {
        return;
    }
    m_limited = new LineLimitedLabel(m_text->text(), maxLines, TextStyle::body,
                                     Palette::textPrimary(), this);
    // Carries over a size set earlier through setTextPixelSize; the old label must still exist
    // here.
    m_limited->setFont(m_text->font());
    // replaceWidget hands back the old layout item for the caller to delete, and leaves the
    // replaced widget alive, hence the two deletions.
    delete layout()->replaceWidget(m_text, m_limited);
    delete m_text;
    m_text = m_limited;
}

void StatusLine::setTextPixelSize(int pixelSize) {
    m_text->setPixelFont(pixelSize, QFont::Normal);
}

QString StatusLine::symbol() const {
    return m_symbol->name();
}

} // namespace vantora
