#pragma once

#include <optional>

#include <QList>
#include <QLocale>
#include <QString>

#include "plan/Coverage.h"
#include "publish/ChangeImpact.h"

namespace vantora {

// One row of the traffic table: the daily figures before and after the change and how they
// moved. A side without data is absent and shows a dash.
struct TrafficRow {
    QString label;
    std::optional<QString> before;
    std::optional<QString> after;
    // "12% more", "up 0.4 points", "no change"; none when it cannot be worked out.
    std::optional<QString> change;
    // Up, down or neither (no change, or none).
    int direction = 0;
};

// A group of searches on the change sheet.
struct SearchGroup {
    QString title;
    // Negative for the secondary text colour instead of a hue.
    int hue = -1;
    QList<SearchMove> searches;
};

// The change results sheet's words and sums, away from any widget.
struct ChangeResultsTexts {
    static constexpr int afterGap = 3;

    static QString sentence(const ListingChange& change, const QLocale& locale = QLocale());
    static QList<TrafficRow> traffic(const ChangeImpact& impact);
    static QString beforeLabel(const ChangeImpact& impact);
    static QString afterLabel(const ChangeImpact& impact);
    // "Now covered", "Now partly covered", "No longer covered" and "Rank moved", in that order;
    // the empty ones too, so the caller decides what to leave out.
    static QList<SearchGroup> groups(const ChangeImpact& impact);
    static QString explanation(const ChangeImpact& impact);
    // Places gained across the change (a nil rank counts 201); none unless both checks exist
    // and the rank moved.
    static std::optional<qint64> rankMove(const SearchMove& move);
    // The spoken label of the coverage after the change.
    static QString afterCoverageSpoken(Coverage after);
    static QString footnote();
};

} // namespace vantora
