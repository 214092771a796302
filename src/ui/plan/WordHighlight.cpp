/*
 * Computes a highlight level per word: begin() freezes the levels reached so far as starting
 * points, and level() moves each from there towards 0 or 1.
 */
#include "ui/plan/WordHighlight.h"

#include <algorithm>

namespace vantora {

void WordHighlight::begin(const QSet<QString>& lit, double progress,
                          const QSet<QString>& atOnce) {
    QHash<QString, double> from;
    QSet<QString> words = m_lit;
    for (auto it = m_from.constBegin(); it != m_from.constEnd(); ++it) {
        words.insert(it.key());
    }
    for (const QString& word : words) {
        const double now = level(word, progress);
        if (now > 0) {
            from.insert(word, now);
        }
    }
    for (const QString& word : atOnce) {
        from.insert(word, 1.0);
    }
    // Replaced only after the loops, because level() reads the old starts and the old set.
    m_from = std::move(from);
    m_lit = lit;
}

double WordHighlight::level(const QString& word, double progress) const {
    const double from = m_from.value(word, 0.0);
    const double to = m_lit.contains(word) ? 1.0 : 0.0;
    return std::clamp(from + (to - from) * progress, 0.0, 1.0);
}

} // namespace vantora
