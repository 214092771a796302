#pragma once

#include <QList>
#include <QString>

#include "plan/Packer.h"

namespace vantora {

struct KeywordRow;

// The keyword field the ticked rows pack into, kept until the ticked rows, their scores, the
// title or the subtitle change: the inspector shows one search's words against it, and packing a
// run of thousands of searches again for every search shown held the window for seconds.
class KeywordFieldMemo {
public:
    const Packer::Result& of(const QList<KeywordRow>& rows, const QString& title,
                             const QString& subtitle);
    // How many times the field was packed; for tests.
    int packs() const { return m_packs; }

private:
    QList<Packer::WeightedSearch> m_ticked;
    QString m_title;
    QString m_subtitle;
    Packer::Result m_packed;
    bool m_valid = false;
    int m_packs = 0;
};

} // namespace vantora
