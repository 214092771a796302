#pragma once

#include <QFont>
#include <QString>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// Everything a chip draws and says: a capsule of `fill` around an optional symbol, the text and
// an optional suffix, with its tooltip and spoken label.
struct ChipLook {
    QString text;
    DynamicColor foreground;
    DynamicColor fill;
    QString symbol;
    QString suffix;
    DynamicColor suffixColour;
    int pixelSize = 11;
    QFont::Weight weight = QFont::Medium;
    int paddingX = 8;
    int paddingY = 2;
    bool bordered = false;
    bool struck = false;
    QString toolTip;
    QString accessibleName;

    // The small badge: 11-pixel medium text on a capsule, 8 by 2 pixels of padding.
    static ChipLook badge(const QString& text, DynamicColor foreground, DynamicColor fill);

    friend bool operator==(const ChipLook&, const ChipLook&) = default;
};

} // namespace vantora
