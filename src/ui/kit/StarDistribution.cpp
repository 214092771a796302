/*
 * Shows review counts per star rating as rows of label, bar and figure, which can also serve as a
 * filter. starRows turns the counts and the selection into ready texts and flags once, in the
 * constructor; painting, tooltips and input then read those rows. Sizes, painting and hit testing
 * share rowHeight and rowPitch, so a click lands on the row drawn there. Mouse and keyboard both
 * end in activateRow, which reports the rating through starsToggled and leaves the selection as it
 * is.
 */
#include "ui/kit/StarDistribution.h"

#include <algorithm>
#include <utility>

#include <QAccessible>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/SaturatingAdd.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StarDistributionAccessible.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

constexpr double starBarHeight = 6;
constexpr int columnGap = 8;

QFont starFont(const QFont& base, bool semibold) {
    return pixelFont(base, 11, semibold ? QFont::DemiBold : QFont::Normal);
}

} // namespace

// Negative counts add nothing, and the result is at least 1, so callers can divide by it even when
// there are no reviews.
qint64 starTotal(const QList<qint64>& counts) {
    qint64 total = 0;
    for (qint64 count : counts) {
        addSaturating(total, std::max<qint64>(0, count));
    }
    return std::max<qint64>(1, total);
}

// Counts run from five stars down: offset 0 is five stars, offset 4 is one star. A shorter list
// gives fewer rows, and entries past the fifth get none.
QList<StarRow> starRows(const QList<qint64>& counts, const QSet<int>& selected, bool toggleable) {
    const qint64 total = starTotal(counts);
    QList<StarRow> rows;
    for (int offset = 0; offset < std::min<qsizetype>(5, counts.size()); ++offset) {
        StarRow row;
        row.stars = 5 - offset;
        row.count = std::max<qint64>(0, counts[offset]);
        row.selected = selected.contains(row.stars);
        // An empty selection means no filter, so no row is faded.
        row.opacity = selected.isEmpty() || row.selected ? 1.0 : 0.45;
        row.rating = QString::number(row.stars) + QStringLiteral(" ★");
        // Each share is rounded by itself, so the figures need not add up to 100: three equal
        // counts show 33% each.
        const QString percent =
            QString::number(std::round(double(row.count) / double(total) * 100), 'f', 0) + u'%';
        row.figure = toggleable ? percent + QStringLiteral(" · ") + QString::number(row.count)
                                : percent;
        if (toggleable) {
            row.help = row.selected ? QStringLiteral("Show every star rating again")
                                    : QStringLiteral("Show only %1★ reviews").arg(row.stars);
        }
        row.spoken = (row.stars == 1 ? QStringLiteral("1 star") : QStringLiteral("%1 stars").arg(row.stars)) +
                     (row.count == 1 ? QStringLiteral(", 1 review")
                                     : QStringLiteral(", %1 reviews").arg(row.count));
        row.accent = row.stars >= 4;
        rows.append(row);
    }
    return rows;
}

// A count above zero gets a fill at least as long as the bar is high, so it stays visible with
// round ends: 1 of 1000 on a 200-px bar would be 0.2 px and becomes 6. A zero count gets no fill.
double starFillWidth(qint64 count, qint64 total, double width) {
    if (count < 1 || total < 1) {
        return 0;
    }
    return std::max(width * std::min(1.0, double(count) / double(total)), starBarHeight);
}

// The rows are built from m_counts because the parameter has been moved from by then; this needs
// m_counts declared before m_rows, as members are initialised in the order of declaration.
StarDistribution::StarDistribution(QList<qint64> counts, QSet<int> selected, bool filter,
                                   QWidget* parent)
    : QWidget(parent)
    , m_counts(std::move(counts))
    , m_rows(starRows(m_counts, selected, filter))
    , m_filter(filter) {
    setFocusPolicy(m_filter ? Qt::StrongFocus : Qt::NoFocus);
    // Each row is read as an element of its own.
    StarDistributionAccessible::install();
    setAccessibleName(QStringLiteral("Star ratings"));
}

// Measured in the semibold font whether or not a row is selected, so selecting one does not shift
// the others.
int StarDistribution::rowHeight() const {
    const int text = QFontMetrics(starFont(font(), true)).height();
    return text + (m_filter ? 4 : 0);
}

// Both modes come to the text height plus 6: a filter row is 4 taller and its gap 4 smaller.
int StarDistribution::rowPitch() const {
    return rowHeight() + (m_filter ? 2 : 6);
}

QSize StarDistribution::sizeHint() const {
    const int rows = int(m_rows.size());
    // The last row has no gap after it: five filter rows with 14-px text are 18 high at a pitch of
    // 20, which makes 100 - 2 = 98.
    return {240, rows == 0 ? 0 : rows * rowPitch() - (rowPitch() - rowHeight())};
}

QRect StarDistribution::rowRect(int index) const {
    return QRect(0, index * rowPitch(), width(), rowHeight());
}

std::optional<int> StarDistribution::rowAt(QPoint point) const {
    // Integer division rounds towards zero, so without this check a point just above the widget
    // would count as row 0.
    if (point.y() < 0 || point.x() < 0 || point.x() >= width()) {
        return std::nullopt;
    }
    const int index = point.y() / rowPitch();
    // The gap between rows belongs to neither: at pitch 20 and height 18, y = 39 gives index 1 and
    // 19 px into it, so no row.
    if (index >= m_rows.size() || point.y() - index * rowPitch() >= rowHeight()) {
        return std::nullopt;
    }
    return index;
}

void StarDistribution::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    const int padX = m_filter ? 4 : 0;
    const QFontMetrics bold(starFont(font(), true));
    // One label width and one figure width serve all rows, which lines the bars up; the semibold
    // font leaves room for a selected row's label.
    const int ratingWidth = bold.horizontalAdvance(QStringLiteral("5 ★"));
    int figureWidth = 0;
    for (const StarRow& row : m_rows) {
        figureWidth = std::max(figureWidth, bold.horizontalAdvance(row.figure));
    }
    for (int index = 0; index < m_rows.size(); ++index) {
        const StarRow& row = m_rows[index];
        const QRectF band(rowRect(index));
        painter.save();
        painter.setOpacity(row.opacity);
        if (row.selected) {
            fillRounded(painter, band, 5, Palette::accentWash().resolve(dark));
        }
        const QRectF inner = band.adjusted(padX, 0, -padX, 0);
        painter.setFont(starFont(font(), row.selected));
        painter.setPen((row.selected ? Palette::textPrimary() : Palette::textSecondary())
                           .resolve(dark));
        painter.drawText(QRectF(inner.left(), inner.top(), ratingWidth, inner.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, row.rating);
        const double barLeft = inner.left() + ratingWidth + columnGap;
        // In a narrow widget the label and figure can use up the width; the bar then shrinks to
        // nothing rather than going negative.
        const double barWidth = std::max(0.0, inner.right() - figureWidth - columnGap - barLeft);
        const QRectF track(barLeft, inner.center().y() - starBarHeight / 2, barWidth, starBarHeight);
        fillRounded(painter, track, starBarHeight / 2, Palette::track().resolve(dark));
        const double fill = starFillWidth(row.count, starTotal(m_counts), barWidth);
        if (fill > 0) {
            fillRounded(painter, QRectF(track.left(), track.top(), fill, starBarHeight), starBarHeight / 2,
                        (row.accent ? Palette::accent() : Palette::textTertiary()).resolve(dark));
        }
        painter.setFont(starFont(font(), false));
        painter.setPen(Palette::textSecondary().resolve(dark));
        painter.drawText(QRectF(inner.right() - figureWidth, inner.top(), figureWidth,
                                inner.height()),
                         Qt::AlignRight | Qt::AlignVCenter, row.figure);
        painter.restore();
        // The ring is drawn whole over a faded row: it shows where the keyboard is, not whether
        // the row is picked.
        if (hasFocus() && index == m_focusRow) {
            strokeRoundedInside(painter, band, 5, Palette::focusIndicator().resolve(dark), 2);
        }
    }
}

// Moves the keyboard row without telling assistive technology or emitting a signal. A rating that
// has no row changes nothing.
void StarDistribution::setCurrentStars(int stars) {
    for (int index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index].stars == stars) {
            m_focusRow = index;
            update();
        }
    }
}

int StarDistribution::currentStars() const {
    return m_rows.isEmpty() ? 0 : m_rows[m_focusRow].stars;
}

void StarDistribution::activateRow(int index) {
    if (m_filter && index >= 0 && index < m_rows.size()) {
        // The row becomes current before the signal goes out, so a listener that asks currentStars
        // gets the rating just toggled.
        moveCurrentRow(index);
        emit starsToggled(m_rows[index].stars);
    }
}

void StarDistribution::moveCurrentRow(int index) {
    if (index == m_focusRow) {
        return;
    }
    m_focusRow = index;
    update();
    if (hasFocus()) {
        // Assistive technology follows the keyboard from row to row.
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(index);
        QAccessible::updateAccessibility(&moved);
    }
}

void StarDistribution::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<int> row = rowAt(event->position().toPoint())) {
            activateRow(*row);
        }
    }
}

void StarDistribution::keyPressEvent(QKeyEvent* event) {
    // With no rows, the Down key would otherwise clamp the current row to -1.
    if (m_rows.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        // The current row stops at either end instead of wrapping round.
        moveCurrentRow(std::max(0, m_focusRow - 1));
        break;
    case Qt::Key_Down:
        moveCurrentRow(std::min(int(m_rows.size()) - 1, m_focusRow + 1));
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activateRow(m_focusRow);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool StarDistribution::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> row = rowAt(help->pos());
        if (row && !m_rows[*row].help.isEmpty()) {
            QToolTip::showText(help->globalPos(), PlainText::toolTip(m_rows[*row].help), this);
        } else {
            // Between rows, or on a row without help, a tip still showing from another row is
            // taken down, and the ignored event can go on to the parent.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace vantora
