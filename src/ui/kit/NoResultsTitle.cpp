#include "ui/kit/NoResultsTitle.h"

#include <algorithm>

#include <QFontMetrics>

#include "platform/Graphemes.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

QString noResultsTitle(const QString& filter) {
    // Only the first characters are ever measured, so a very long filter costs no more than a
    // short one; the quote keeps the most of them that fit with its "…".
    const QList<qsizetype> ends = Graphemes::ends(filter);
    const QFontMetrics metrics(textStyleFont(TextStyle::headline));
    if (ends.size() <= noResultsQuotedCharacters &&
        metrics.horizontalAdvance(filter) <= noResultsQuotedWidth) {
        return QStringLiteral("No Results for “") + filter + QStringLiteral("”");
    }
    const QString ellipsis = QStringLiteral("…");
    qsizetype kept = 0;
    for (qsizetype index = 0; index < std::min(ends.size(), noResultsQuotedCharacters); ++index) {
        if (metrics.horizontalAdvance(filter.left(ends[index]) + ellipsis) > noResultsQuotedWidth) {
            break;
        }
        kept = ends[index];
    }
    return QStringLiteral("No Results for “") + filter.left(kept) + ellipsis + QStringLiteral("”");
}

} // namespace vantora
