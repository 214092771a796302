/*
 * Keeps measured heights in three levels, each dropping what was asked longest ago: a look leads
 * to its texts, a text to its widths, a width to its height. The outer two are caches of shared
 * pointers, the innermost a small array. The table of looks is one static without a lock, so every
 * caller shares its entries and must stay on one thread.
 */
#include "ui/kit/LabelHeights.h"

#include <algorithm>

#include <QHashFunctions>
#include <QLabel>

namespace vantora {

namespace {

// Texts kept for each look: a grid of tiles may show thousands, and one that no longer fitted
// would be measured again at every layout.
constexpr int labelHeightTexts = 16384;
// Looks kept: a font, alignment and space each, of which a window uses a few dozen.
constexpr int labelHeightLooks = 512;

} // namespace

// Wrapping is folded into the alignment bits, so labels that differ only in wrapping get different
// looks.
LabelHeights::Look LabelHeights::Look::of(const QLabel& label) {
    return {Measure::label,
            label.font(),
            int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0),
            int(label.textFormat()),
            int(label.textInteractionFlags()),
            label.buddy() != nullptr,
            label.contentsMargins(),
            label.margin(),
            label.indent(),
            label.frameWidth(),
            label.minimumSize(),
            label.maximumWidth()};
}

size_t qHash(const LabelHeights::Look& look, size_t seed) {
    return qHashMulti(seed, int(look.measure), look.font, look.flags, look.format, look.interaction,
                      look.buddy, look.around.left(), look.around.top(), look.around.right(),
                      look.around.bottom(), look.margin, look.indent, look.frame,
                      look.minimum.width(), look.minimum.height(), look.maximumWidth);
}

std::optional<int> LabelHeights::Widths::find(int width) {
    const auto begin = m_heights.begin();
    const auto end = begin + m_count;
    const auto found = std::find_if(
        begin, end, [width](const std::pair<int, int>& one) { return one.first == width; });
    if (found == end) {
        return std::nullopt;
    }
    // Brings the hit to the front and keeps the others in order: asked for 100, the widths 300,
    // 200, 100 become 100, 300, 200.
    std::rotate(begin, found, found + 1);
    return m_heights[0].second;
}

void LabelHeights::Widths::add(int width, int height) {
    const auto begin = m_heights.begin();
    // Once all 8 places are taken the count stays at 8, and the shift below writes over the last
    // pair, the width asked longest ago.
    m_count = std::min(m_count + 1, int(m_heights.size()));
    std::move_backward(begin, begin + m_count - 1, begin + m_count);
    m_heights[0] = {width, height};
}

LabelHeights::Texts::Texts()
    : m_texts(labelHeightTexts) {}

const std::shared_ptr<LabelHeights::Widths>& LabelHeights::Texts::of(const QString& text) {
    if (const std::shared_ptr<Widths>* known = m_texts.object(text)) {
        return *known;
    }
    auto* made = new std::shared_ptr<Widths>(std::make_shared<Widths>());
    m_texts.insert(text, made);
    return *made;
}

std::shared_ptr<LabelHeights::Texts> LabelHeights::of(const Look& look) {
    static QCache<Look, std::shared_ptr<Texts>> looks(labelHeightLooks);
    if (const std::shared_ptr<Texts>* known = looks.object(look)) {
        return *known;
    }
    auto made = std::make_shared<Texts>();
    // The cache may drop this entry later; the returned copy keeps the texts alive for its holder.
    looks.insert(look, new std::shared_ptr<Texts>(made));
    return made;
}

std::shared_ptr<LabelHeights::Widths> LabelHeights::of(const Look& look, const QString& text) {
    return of(look)->of(text);
}

} // namespace vantora
