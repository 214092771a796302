/*
 * Caches a font's key and the texts measured under it, all dropped together once a different font
 * is asked about. Both measuring methods go through of() first, so old widths are gone before a
 * text is looked up.
 */
#include "ui/kit/FontKeyMemo.h"

#include <QFontMetrics>

namespace vantora {

const QString& FontKeyMemo::of(const QFont& font) {
    if (m_key.isEmpty() || font != m_font) {
        m_font = font;
        m_key = font.key();
        m_advances.clear();
        m_elided.clear();
    }
    return m_key;
}

int FontKeyMemo::advance(const QString& text, const QFont& font, const QFont& base) {
    of(base);
    auto found = m_advances.constFind(text);
    if (found == m_advances.constEnd()) {
        found = m_advances.insert(text, QFontMetrics(font).horizontalAdvance(text));
    }
    return *found;
}

const QString& FontKeyMemo::elided(const QString& text, const QFont& font, const QFont& base,
                                   int width) {
    of(base);
    // One width is kept per text, so a new width overwrites the last; the reference returned holds
    // only until a later call changes the cache.
    auto found = m_elided.find(text);
    if (found == m_elided.end()) {
        found = m_elided.insert(text, {width, QFontMetrics(font).elidedText(text, Qt::ElideRight, width)});
    } else if (found->first != width) {
        *found = {width, QFontMetrics(font).elidedText(text, Qt::ElideRight, width)};
    }
    return found->second;
}

} // namespace vantora
