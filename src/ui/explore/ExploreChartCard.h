#pragma once

#include <optional>

#include <QSet>
#include <QWidget>

#include "ui/explore/ExploreLine.h"

namespace vantora {

class KitLabel;
class MiniSpinner;

// The plot of an exploration's searches: difficulty across, popularity up, the green corner
// of the ones worth a new app. Hovering names a dot; clicking one picks its search.
class ExploreChart : public QWidget {
    Q_OBJECT

public:
    explicit ExploreChart(QWidget* parent = nullptr);

    void setLines(const QList<ExploreLine>& lines);
    void setSelection(const QSet<QString>& selection);
    const std::optional<QString>& hovered() const { return m_hovered; }
    QRectF plotRect() const;
    // The size of the axes' numbers.
    static constexpr int tickPixels = 11;

signals:
    // A click on a dot picked its search.
    void picked(const QString& search);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(std::optional<QString> search);

    QList<ExploreLine> m_lines;
    QSet<QString> m_selection;
    std::optional<QString> m_hovered;
};

// The chart on a card, under its title and the counts or the scoring progress.
class ExploreChartCard : public QWidget {
    Q_OBJECT

public:
    explicit ExploreChartCard(QWidget* parent = nullptr);

    void setState(const QList<ExploreLine>& lines, const QSet<QString>& selection,
                  const std::optional<QString>& status);
    QString headerText() const;

signals:
    void picked(const QString& search);

private:
    ExploreChart* m_chart;
    KitLabel* m_counts;
    MiniSpinner* m_spinner;
};

} // namespace vantora
