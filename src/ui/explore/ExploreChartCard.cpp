/*
 * Draws an exploration's searches as dots, difficulty across and popularity up, inside a titled
 * card. The card's setState passes lines and selection to the chart and chooses the header text.
 * The chart paints from its stored lines, selection and hovered search, and mouse events find the
 * nearest search within the same plot rectangle the painting uses. A click travels out as picked,
 * which the card forwards; the new selection has to come back through setState.
 */
#include "ui/explore/ExploreChartCard.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/explore/ExploreChartMath.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/ChartTooltip.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

const DynamicColor exploreChartGrid = Palette::separator();
const QString exploreChartTitle = QStringLiteral("Where each search sits");

// Takes half the square root of the area: about 5.2 pixels for 110 and 3.3 for 44.
double exploreChartDotRadius(bool large) {
    // Symbol sizes are areas: 110 for the highlighted dot, 44 for the others.
    return std::sqrt(large ? 110.0 : 44.0) / 2;
}

} // namespace

ExploreChart::ExploreChart(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setFixedHeight(190);
    setMinimumWidth(240);
}

void ExploreChart::setLines(const QList<ExploreLine>& lines) {
    m_lines = lines;
    setAccessibleName(ExploreChartMath::accessibleText(lines));
    update();
}

void ExploreChart::setSelection(const QSet<QString>& selection) {
    m_selection = selection;
    update();
}

// Leaves room for the marks and axis titles: a chart of 300 by 190 gets a plot of 240 by 148.
// Painting and hit testing both call this, so the dots and the places that react to the mouse
// agree. The lower bound of 1 keeps the rectangle from turning empty or negative.
QRectF ExploreChart::plotRect() const {
    // The right margin holds half of the last mark's "100" under the plot's edge.
    return QRectF(44, 8, std::max(1, width() - 44 - 16), std::max(1, height() - 8 - 34));
}

// Paints from back to front: the corner's wash, grid and labels, the ordinary dots, then the
// highlighted dot and its tooltip.
void ExploreChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    const QRectF plot = plotRect();
    const QColor neutral = hueSolid(Hue::neutral).resolve(dark);

    // The corner runs from difficulty 0 and popularity 100 to the two limits, which dotCentre
    // takes in that order. Painted first, it lies under the grid.
    const QPointF cornerTopLeft = ExploreChartMath::dotCentre(plot, 0, 100);
    const QPointF cornerBottomRight =
        ExploreChartMath::dotCentre(plot, ExploreChartMath::easyCeiling, ExploreChartMath::popularFloor);
    painter.fillRect(QRectF(cornerTopLeft, cornerBottomRight), hueWash(Hue::success).resolve(dark));

    QFont tickFont = font();
    tickFont.setPixelSize(tickPixels);
    painter.setFont(tickFont);
    QPen grid(exploreChartGrid.resolve(dark), 0.75);
    // Dash lengths count in pen widths, so at 0.75 these are dashes of 1.5 pixels with gaps of
    // 2.25.
    grid.setDashPattern({2, 3});
    // One loop serves both axes, which share the marks 0, 25, 50, 75 and 100.
    for (int mark = 0; mark <= 100; mark += 25) {
        const QPointF x = ExploreChartMath::dotCentre(plot, mark, 0);
        const QPointF y = ExploreChartMath::dotCentre(plot, 0, mark);
        painter.setPen(grid);
        painter.drawLine(QPointF(x.x(), plot.top()), QPointF(x.x(), plot.bottom()));
        painter.drawLine(QPointF(plot.left(), y.y()), QPointF(plot.right(), y.y()));
        painter.setPen(neutral);
        painter.drawText(QRectF(x.x() - 20, plot.bottom() + 2, 40, 14), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(mark));
        painter.drawText(QRectF(plot.left() - 30, y.y() - 7, 26, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(mark));
    }
    painter.setFont(textStyleFont(TextStyle::footnote));
    painter.setPen(Palette::textSecondary().resolve(dark));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 16, plot.width(), 16), Qt::AlignHCenter,
                     QStringLiteral("Difficulty"));
    // After the turn the text runs upwards, so the rectangle's width is the plot's height. The
    // restore is needed because what follows is drawn in the widget's own coordinates.
    painter.save();
    painter.translate(10, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -8, plot.height(), 16), Qt::AlignCenter,
                     QStringLiteral("Popularity"));
    painter.restore();

    QFont cornerFont = font();
    cornerFont.setPixelSize(10);
    cornerFont.setWeight(QFont::DemiBold);
    painter.setFont(cornerFont);
    painter.setPen(hueColor(Hue::success).resolve(dark));
    // Text drawn at a point sits with its baseline there; adding the ascent puts its top 4 pixels
    // below the corner.
    painter.drawText(cornerTopLeft + QPointF(6, 4 + QFontMetrics(cornerFont).ascent()),
                     QStringLiteral("Popular and easy"));

    const std::optional<QString> lit = ExploreChartMath::highlighted(m_hovered, m_selection);
    // The loop reads difficulty and popularity without checking them, so plotted must leave out
    // lines that lack either.
    const QList<ExploreLine> dots = ExploreChartMath::plotted(m_lines);
    std::optional<ExploreLine> litLine;
    painter.setPen(Qt::NoPen);
    for (const ExploreLine& line : dots) {
        const QPointF centre = ExploreChartMath::dotCentre(plot, line.difficulty->value, *line.popularity);
        if (lit && line.search.text == *lit) {
            // The highlighted line is held back and drawn after the loop, so no other dot covers
            // it. If several lines have the same text, the first is kept.
            if (!litLine) {
                litLine = line;
            }
            continue;
        }
        QColor colour = line.popularAndEasy() ? hueSolid(Hue::success).resolve(dark) : neutral;
        if (!line.popularAndEasy()) {
            colour.setAlphaF(0.55);
        }
        painter.setBrush(colour);
        const double radius = exploreChartDotRadius(false);
        painter.drawEllipse(centre, radius, radius);
    }
    // A selected search may have no dot, for instance when its line is outside the tier; then
    // nothing is highlighted.
    if (!litLine) {
        return;
    }
    const QPointF centre = ExploreChartMath::dotCentre(plot, litLine->difficulty->value, *litLine->popularity);
    painter.setBrush(hueSolid(Hue::accent).resolve(dark));
    painter.drawEllipse(centre, exploreChartDotRadius(true), exploreChartDotRadius(true));

    const QString second = QStringLiteral("Popularity ") + QString::number(*litLine->popularity) +
                           QStringLiteral(" · Difficulty ") + QString::number(litLine->difficulty->value);
    paintChartTooltip(painter, ExploreChartMath::tooltipCentre(plot, centre), litLine->search.text, second,
                      font(), dark);
}

void ExploreChart::mouseMoveEvent(QMouseEvent* event) {
    setHovered(ExploreChartMath::nearestSearch(m_lines, plotRect(), event->position()));
}

void ExploreChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The search is found again from the release position instead of taken from the hovered one,
    // so the click goes to what is nearest when the button comes up.
    if (const std::optional<QString> search =
            ExploreChartMath::nearestSearch(m_lines, plotRect(), event->position())) {
        emit picked(*search);
    }
}

void ExploreChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // With no hovered search, the highlight depends on the selection alone.
    setHovered(std::nullopt);
}

void ExploreChart::setHovered(std::optional<QString> search) {
    // Moves arrive in quick succession, mostly near the same dot, so only a change of search
    // repaints.
    if (search != m_hovered) {
        m_hovered = std::move(search);
        update();
    }
}

ExploreChartCard::ExploreChartCard(QWidget* parent)
    : QWidget(parent)
    , m_chart(new ExploreChart)
    , m_counts(new KitLabel(QString(), TextStyle::footnote, Palette::textSecondary()))
    , m_spinner(new MiniSpinner(10)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardFrame(16);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* title = new HeadingLabel(exploreChartTitle, TextStyle::subheadline);
    header->addWidget(title);
    header->addWidget(new InfoButton(ExploreChartMath::helpText(), exploreChartTitle));
    header->addStretch(1);
    // Keeps 12 pixels between the title side and the status even when the stretch has shrunk to
    // nothing.
    header->addSpacing(12);
    header->addWidget(m_spinner);
    header->addWidget(m_counts);
    column->addLayout(header);
    column->addWidget(m_chart);
    connect(m_chart, &ExploreChart::picked, this, &ExploreChartCard::picked);
}

// A status takes the place of the counts and shows the spinner; without one the counts of the
// given lines return.
void ExploreChartCard::setState(const QList<ExploreLine>& lines, const QSet<QString>& selection,
                                const std::optional<QString>& status) {
    m_chart->setLines(lines);
    m_chart->setSelection(selection);
    m_spinner->setHidden(!status);
    m_counts->setText(status ? *status : ExploreChartMath::countsText(lines));
    // The minimum width follows the present text, so a narrow header does not squeeze the label
    // and cut it off.
    m_counts->setMinimumWidth(m_counts->fontMetrics().horizontalAdvance(m_counts->text()) + 2);
}

QString ExploreChartCard::headerText() const {
    return m_counts->text();
}

} // namespace vantora
