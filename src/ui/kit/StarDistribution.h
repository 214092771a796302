#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QWidget>

namespace vantora {

// One row of the histogram of star ratings, as drawn.
struct StarRow {
    int stars = 0;
    qint64 count = 0;
    bool selected = false;
    double opacity = 1;
    QString rating;  // "5 ★"
    QString figure;  // "62%", or "62% · 124" when rows can be toggled
    QString help;    // tooltip; empty when rows cannot be toggled
    QString spoken;  // "5 stars, 124 reviews"
    bool accent = false; // 4 and 5 stars fill in the accent colour
};

// Sum of all counts (negatives count as none), at least 1.
qint64 starTotal(const QList<qint64>& counts);
// The first five counts as rows, 5 stars first.
QList<StarRow> starRows(const QList<qint64>& counts, const QSet<int>& selected, bool toggleable);
// Width of a row's fill: its share of the track, at least a 6-pixel dot when it has a review.
double starFillWidth(qint64 count, qint64 total, double width);

// A histogram of customer ratings that, as a filter, asks its owner to toggle a rating when
// its row is activated.
class StarDistribution : public QWidget {
    Q_OBJECT

public:
    // A filter takes focus and presses, and draws its rows for them; otherwise it only shows.
    StarDistribution(QList<qint64> counts, QSet<int> selected, bool filter = false,
                     QWidget* parent = nullptr);

    const QList<StarRow>& rows() const { return m_rows; }
    QSize sizeHint() const override;
    // The row the keyboard is on, by its rating: the one last activated, or moved to with the
    // arrows. An owner that builds the histogram again hands it on.
    void setCurrentStars(int stars);
    int currentStars() const;
    // The row under a point, if any.
    std::optional<int> rowAt(QPoint point) const;
    // The band a row is drawn in.
    QRect rowRect(int index) const;
    int currentRow() const { return m_focusRow; }
    bool isFilter() const { return m_filter; }
    // Activates a filter's row as a click on it does.
    void activateRow(int index);

signals:
    // A filter's row was activated: the owner toggles that rating.
    void starsToggled(int stars);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight() const;
    int rowPitch() const;
    void moveCurrentRow(int index);

    QList<qint64> m_counts;
    QList<StarRow> m_rows;
    bool m_filter;
    int m_focusRow = 0;
};

} // namespace vantora
