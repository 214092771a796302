#pragma once

#include <QList>
#include <QString>

#include "reports/SearchDay.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/TrendChartMath.h"

namespace vantora {

class SideBySide;

// The card of two bar charts of search traffic, seen and downloaded, by day or by week, side
// by side when there is room.
class SearchChartsCard : public CardFrame {
    Q_OBJECT

public:
    SearchChartsCard(const QList<SearchDay>& days, const QString& name, bool weekly,
                     QWidget* parent = nullptr);

    static QString title(bool weekly);
    static QString info(const QString& name, bool weekly);
    // One chart point per bucket at midnight UTC of its day; a day that does not parse stands
    // at the distant past.
    static QList<TrendPoint> points(const QList<SearchDay>& buckets, bool downloads);

    SideBySide* charts() const { return m_charts; }

private:
    SideBySide* m_charts;
};

} // namespace vantora
