/*
 * Shows metrics in one divided row, or in three or two columns when the width runs short. The
 * views and dividers are built once in the constructor; arrange only places them anew in the grid.
 * heightForWidth and resizeEvent put the same ideal widths through arrangementFor, so the height
 * asked for belongs to the arrangement that is then shown. The paddings and gaps in idealWidth and
 * heightForWidth repeat those in arrange and have to change together with them.
 */
#include "ui/kit/MetricStrip.h"

#include <algorithm>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/FittingLabel.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TrendLabel.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

// Builds one metric as a column: caption, value, then the accessory and a line of trend and note
// where given. The accessory passes to the view through the layouts.
QWidget* metricView(const Metric& metric, MetricStrip::Size size) {
    const bool large = size == MetricStrip::Size::large;
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new KitLabel(metric.label, TextStyle::subheadline, Palette::textSecondary()));
    auto* value = new FittingLabel(metric.value, TextStyle::numeral, Palette::textPrimary(), 0.7);
    value->setPixelFont(large ? 26 : 20, QFont::DemiBold);
    value->setKeptWhole(true);
    column->addWidget(value);
    if (metric.accessory) {
        auto* holder = new QWidget;
        auto* padded = new QVBoxLayout(holder);
        padded->setContentsMargins(0, 2, 0, 2);
        padded->addWidget(metric.accessory);
        column->addWidget(holder);
    }
    if (metric.trend || metric.note) {
        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(4);
        if (metric.trend) {
            noteRow->addWidget(new TrendLabel(*metric.trend));
        }
        if (metric.note) {
            auto* note = new LineLimitedLabel(*metric.note, 2, TextStyle::caption,
                                              Palette::textSecondary());
            note->setObjectName(QStringLiteral("metricNote"));
            noteRow->addWidget(note);
        }
        noteRow->addStretch(1);
        column->addLayout(noteRow);
    }
    // idealWidth reads this floor back, because a short metric's size hint may be smaller.
    view->setMinimumWidth(large ? 110 : 90);
    view->setToolTip(PlainText::toolTip(metric.help.value_or(QString())));
    view->setAccessibleName(metric.label + QStringLiteral(", ") + metric.value);
    return view;
}

// A 7-pixel dot in a series colour, resolved for the appearance it is painted in.
class LegendDot : public QWidget {
public:
    explicit LegendDot(DynamicColor colour)
        : m_colour(std::move(colour)) {
        setFixedSize(7, 7);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A radius of 3.5, half the side, makes the square a circle.
        fillRounded(painter, rect(), 3.5, m_colour.resolve(palette()));
    }

private:
    DynamicColor m_colour;
};

} // namespace

MetricStrip::MetricStrip(QList<Metric> metrics, Size size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_grid(new QGridLayout(this)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < metrics.size(); ++i) {
        m_views.append(metricView(metrics[i], size));
        // There is one divider fewer than there are views, and divider i - 1 stands before view i.
        if (i > 0) {
            m_dividers.append(new Hairline(Qt::Vertical));
        }
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The width is not known yet, so the strip starts as a row and resizeEvent corrects it.
    // Starting with the row also matters for ownership: adding the dividers to the grid is what
    // makes them children of the strip.
    arrange(Arrangement::row);
}

MetricStrip::Arrangement MetricStrip::arrangementFor(int available, int rowWidth, int threeWidth,
                                                     int twoWidth) {
    Q_UNUSED(twoWidth);
    // The first arrangement that fits wins, and an exact fit counts. With a row of 500 and three
    // columns of 420, a width of 500 gives the row, 450 three columns and 300 two. Two columns are
    // also the last resort when even they do not fit.
    if (rowWidth <= available) {
        return Arrangement::row;
    }
    if (threeWidth <= available) {
        return Arrangement::threeColumns;
    }
    return Arrangement::twoColumns;
}

int MetricStrip::idealWidth(Arrangement arrangement) const {
    const int pad = m_size == Size::large ? 22 : 18;
    const int gap = m_size == Size::large ? 28 : 20;
    int widest = 0;
    int sum = 0;
    for (QWidget* view : m_views) {
        const int width = std::max(view->sizeHint().width(), view->minimumWidth());
        widest = std::max(widest, width);
        sum += width;
    }
    switch (arrangement) {
    case Arrangement::row:
        // Each divider takes its own pixel and the padding on both sides. Large views of 110, 130
        // and 120 make a row of 360 + 2 * 45 = 450, while three columns, all as wide as the
        // widest, need 3 * 130 + 2 * 28 = 446.
        return sum + int(m_dividers.size()) * (2 * pad + 1);
    case Arrangement::threeColumns:
        return 3 * widest + 2 * gap;
    case Arrangement::twoColumns:
        break;
    }
    return 2 * widest + gap;
}

void MetricStrip::arrange(Arrangement arrangement) {
    m_arrangement = arrangement;
    while (m_grid->count() > 0) {
        // This deletes the layout item only; the widget stays a child of the strip and is added
        // again below.
        delete m_grid->takeAt(0);
    }
    // A grid keeps its column count and column settings when its items go, so the last
    // arrangement's stretches and minimum widths would otherwise carry over.
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        m_grid->setColumnStretch(c, 0);
        m_grid->setColumnMinimumWidth(c, 0);
    }
    const int pad = m_size == Size::large ? 22 : 18;
    if (arrangement == Arrangement::row) {
        m_grid->setHorizontalSpacing(0);
        m_grid->setVerticalSpacing(0);
        int column = 0;
        for (qsizetype i = 0; i < m_views.size(); ++i) {
            if (i > 0) {
                QWidget* divider = m_dividers[i - 1];
                divider->setContentsMargins(0, 0, 0, 0);
                m_grid->setColumnMinimumWidth(column, 2 * pad + 1);
                m_grid->addWidget(divider, 0, column++, Qt::AlignHCenter);
                // The column arrangements hide the dividers, so a return to the row has to show
                // them again.
                divider->show();
            }
            m_grid->addWidget(m_views[i], 0, column++, Qt::AlignTop | Qt::AlignLeft);
        }
        // The empty column after the last metric takes the spare width, which keeps the metrics
        // packed to the left.
        m_grid->setColumnStretch(column, 1);
        return;
    }
    for (QWidget* divider : std::as_const(m_dividers)) {
        divider->hide();
    }
    const int columns = arrangement == Arrangement::threeColumns ? 3 : 2;
    m_grid->setHorizontalSpacing(m_size == Size::large ? 28 : 20);
    m_grid->setVerticalSpacing(18);
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        // Filled row by row: in three columns, index 4 lands in row 1, column 1.
        m_grid->addWidget(m_views[i], int(i / columns), int(i % columns),
                          Qt::AlignTop | Qt::AlignLeft);
    }
    for (int c = 0; c < columns; ++c) {
        m_grid->setColumnStretch(c, 1);
        m_grid->setColumnMinimumWidth(c, 10);
    }
}

QSize MetricStrip::sizeHint() const {
    return {idealWidth(Arrangement::row), heightForWidth(idealWidth(Arrangement::row))};
}

QSize MetricStrip::minimumSizeHint() const {
    // A width of 0 lets the strip shrink until it changes arrangement. The height is then that of
    // two columns, which take at least as many rows as the others.
    return {0, heightForWidth(0)};
}

int MetricStrip::heightForWidth(int width) const {
    const Arrangement chosen =
        arrangementFor(width, idealWidth(Arrangement::row), idealWidth(Arrangement::threeColumns),
                       idealWidth(Arrangement::twoColumns));
    int tallest = 0;
    for (QWidget* view : m_views) {
        tallest = std::max(tallest, view->sizeHint().height());
    }
    // The divisions round up, so a part-filled row counts: 5 views take 2 rows in three columns
    // and 3 rows in two. At 60 pixels each, the latter is 3 * 60 + 2 * 18 = 216.
    const int rows = chosen == Arrangement::row ? 1
                     : chosen == Arrangement::threeColumns
                         ? int((m_views.size() + 2) / 3)
                         : int((m_views.size() + 1) / 2);
    return rows * tallest + std::max(0, rows - 1) * 18;
}

void MetricStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const Arrangement wanted = arrangementFor(width(), idealWidth(Arrangement::row),
                                              idealWidth(Arrangement::threeColumns),
                                              idealWidth(Arrangement::twoColumns));
    // The grid is rebuilt only when the arrangement changes. The ideal widths depend on the views
    // alone, so rearranging does not alter the choice for the same width.
    if (wanted != m_arrangement) {
        arrange(wanted);
        updateGeometry();
    }
}

// Each dot sits 5 pixels from its text and 12 separate the entries, so a dot reads with the text
// after it. The stretch at the end keeps the entries to the left.
DotLegend::DotLegend(QList<Item> items, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const Item& item : items) {
        auto* entry = new QHBoxLayout;
        entry->setSpacing(5);
        auto* dot = new LegendDot(item.colour);
        entry->addWidget(dot);
        entry->addWidget(new KitLabel(item.text, TextStyle::caption, Palette::textSecondary()));
        row->addLayout(entry);
    }
    row->addStretch(1);
}

} // namespace vantora
