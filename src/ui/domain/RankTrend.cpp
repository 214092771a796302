/*
 * Lays out one search's week as a sparkline or flat rule, followed by its change of places. The
 * public constructors delegate to the private one, which cuts the history to its week, decides
 * whether that can be drawn, and builds the change before the line, because the line's width
 * depends on the room the change needs.
 */
#include "ui/domain/RankTrend.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/domain/RankDelta.h"
#include "ui/domain/RankSparkline.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

namespace {

// The flat rule that stands in for a sparkline without enough points.
class RankTrendRule : public QWidget {
public:
    explicit RankTrendRule(int width) { setFixedSize(width, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Half a pixel above 10 centres the one-pixel rule in the height of 20, which the
        // sparkline shares.
        painter.fillRect(QRectF(0, 9.5, width(), 1), Palette::separator().resolve(palette()));
    }
};

} // namespace

// Joins the day and raw rank of each point, with "-" for none, so a change in either gives a new
// key.
QString RankTrend::stampKey(const QList<RankPoint>& history) {
    QString key = QStringLiteral("trend");
    for (const RankPoint& point : history) {
        key += u'|' + point.date + u'=' + (point.rank ? QString::number(*point.rank) : QStringLiteral("-"));
    }
    return key;
}

// Must stay in step with the private constructor, which finds its change by the same test.
qint64 RankTrend::shownChange(const QList<RankPoint>& history) {
    return RankTexts::trendDrawable(RankTexts::week(history)) ? RankTexts::weekChange(history) : 0;
}

RankTrend::RankTrend(const QList<RankPoint>& history, std::optional<qint64> shownBefore,
                     bool reduceMotion, QWidget* parent)
    : RankTrend(history, shownBefore, reduceMotion, parent, std::nullopt) {}

RankTrend::RankTrend(const QList<RankPoint>& history, int width)
    : RankTrend(history, std::nullopt, false, nullptr, width) {}

RankTrend::RankTrend(const QList<RankPoint>& history, std::optional<qint64> shownBefore,
                     bool reduceMotion, QWidget* parent, std::optional<int> width)
    : QWidget(parent) {
    const QList<RankPoint> week = RankTexts::week(history);
    const bool drawable = RankTexts::trendDrawable(week);
    const qint64 change = drawable ? RankTexts::weekChange(history) : 0;
    m_change = change;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QWidget* changed = nullptr;
    // Without a change no RankDelta is made and delta() stays null. The label gets a spoken name
    // in place of its sign.
    if (change == 0) {
        auto* none = new KitLabel(QStringLiteral("\u00b10"), TextStyle::caption, Palette::textTertiary());
        none->setAccessibleName(QStringLiteral("no change"));
        changed = none;
    } else if (shownBefore && *shownBefore != 0 && *shownBefore != change) {
        // Starts at the old change and is then set to the new one, so that there is something to
        // move from. An earlier change of 0, or an equal one, skips this.
        m_delta = new RankDelta(*shownBefore, false);
        m_delta->setChange(change, reduceMotion);
        changed = m_delta;
    } else {
        m_delta = new RankDelta(change, false);
        changed = m_delta;
    }
    // In a narrow cell the sparkline gives way to the change, never the other way round.
    constexpr int widest = 72;
    constexpr int least = 40;
    // With a change 30 wide and a spacing of 8, a width of 100 leaves 62 for the line, 120 is cut
    // to 72 and 70 is raised to 40.
    const int line = width ? std::clamp(*width - int(row->spacing()) - changed->sizeHint().width(),
                                        least, widest)
                           : widest;
    if (drawable) {
        row->addWidget(new RankSparkline(week, line, 20, RankTexts::weekDays(history), false));
    } else {
        row->addWidget(new RankTrendRule(line));
    }
    row->addWidget(changed);
    row->addStretch(1);
    setToolTip(PlainText::toolTip(RankTexts::trendHelp(history)));
}

} // namespace vantora
