/*
 * Packs the ticked rows' texts and scores into a keyword field, and returns the kept result while
 * the inputs stay equal.
 */
#include "ui/keywords/KeywordFieldMemo.h"

#include "plan/KeywordRow.h"

namespace vantora {

const Packer::Result& KeywordFieldMemo::of(const QList<KeywordRow>& rows, const QString& title,
                                           const QString& subtitle) {
    QList<Packer::WeightedSearch> ticked;
    ticked.reserve(rows.size());
    for (const KeywordRow& candidate : rows) {
        if (candidate.selected) {
            ticked.append({candidate.text, candidate.composite});
        }
    }
    // The lists are compared in order, so moving a ticked row packs again, while changing an
    // unticked one does not.
    if (!m_valid || ticked != m_ticked || title != m_title || subtitle != m_subtitle) {
        m_packed = Packer::pack(ticked, title, subtitle, 100);
        m_ticked = std::move(ticked);
        m_title = title;
        m_subtitle = subtitle;
        m_valid = true;
        ++m_packs;
    }
    return m_packed;
}

} // namespace vantora
