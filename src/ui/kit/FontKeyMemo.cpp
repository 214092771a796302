#include "ui/kit/FontKeyMemo.h"

#include <QFontMetrics>

namespace vantora {

const QString& FontKeyMemo::of(const QFont& font) {
    if (m_key.isEmpty() || font != m_font) {
        m_font = font;
        m_key = font.key();
        m_advances.clear();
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

} // namespace vantora
