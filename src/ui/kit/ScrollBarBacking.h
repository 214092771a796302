#pragma once

#include <QObject>

#include "ui/kit/DynamicColor.h"

class QAbstractScrollArea;

namespace vantora {

// Fills a scroll area's bars with the colour that stands behind them, so that they are opaque.
// The kit's bars draw only their thumb and let what is behind show through, so every scroll,
// which moves the thumb, repainted each widget behind the bar's strip up to the window; an
// opaque bar is repainted alone. The colour is resolved again when the area's palette changes.
class ScrollBarBacking : public QObject {
public:
    static void fill(QAbstractScrollArea& area, const DynamicColor& behind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScrollBarBacking(QAbstractScrollArea& area, const DynamicColor& behind);
    void apply();

    QAbstractScrollArea& m_area;
    DynamicColor m_behind;
};

} // namespace vantora
