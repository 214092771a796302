#include "ui/kit/FontKeyMemo.h"

namespace vantora {

const QString& FontKeyMemo::of(const QFont& font, bool* changed) {
    const bool differs = m_key.isEmpty() || font != m_font;
    if (differs) {
        m_font = font;
        m_key = font.key();
    }
    if (changed != nullptr) {
        *changed = differs;
    }
    return m_key;
}

} // namespace vantora
