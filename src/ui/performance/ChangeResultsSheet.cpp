/*
 * Builds a fixed-size, read-only dialog that shows what one listing change did. The constructor
 * keeps its own copy of the impact, stacks a header, a traffic table and the grouped searches in a
 * scrolling column, and puts a footer with the Done button below it. Both section builders read
 * the stored copy and take their computed figures and groups from ChangeResultsTexts, so the code
 * here decides only layout, colour and what to show for absent values. Everything is built once;
 * nothing refreshes the widgets afterwards.
 */
#include "ui/performance/ChangeResultsSheet.h"

#include <cstdlib>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/WellFrame.h"
#include "ui/performance/ChangeResultsTexts.h"
#include "ui/domain/RankBadge.h"

namespace vantora {

namespace {

// The small chip of places gained or lost across the change.
class ChangeMoveChip : public QWidget {
public:
    // A positive move means places gained and draws as an up triangle in the success hue; anything
    // else takes the down form. Zero would therefore read as "down 0", so callers pass only
    // non-zero moves, which is what rankMove yields. The chip shows no number, so the count of
    // places is found only in the accessible name: -4 is read as "down 4".
    explicit ChangeMoveChip(qint64 move)
        : m_move(move) {
        setFixedSize(22, 19);
        setAccessibleName((move > 0 ? QStringLiteral("up %1") : QStringLiteral("down %1")).arg(std::llabs(move)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Hue hue = m_move > 0 ? Hue::success : Hue::warning;
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(hue).resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        painter.setBrush(hueColor(hue).resolve(palette()));
        const QPointF c(width() / 2.0, height() / 2.0);
        const double s = 4;
        // Around the centre (11, 9.5) of the 22 by 19 chip, the up triangle has its base at y 12.7
        // from x 7 to 15 and its tip at y 5.5. The down form mirrors it about the centre line.
        const QPolygonF triangle = m_move > 0
                                       ? QPolygonF{{c.x() - s, c.y() + s * 0.8}, {c.x() + s, c.y() + s * 0.8}, {c.x(), c.y() - s}}
                                       : QPolygonF{{c.x() - s, c.y() - s * 0.8}, {c.x() + s, c.y() - s * 0.8}, {c.x(), c.y() + s}};
        painter.drawPolygon(triangle);
    }

private:
    qint64 m_move;
};

// Starts from the body style for the colour handling, then replaces its font with an exact pixel
// size and weight, because the table and rows use sizes between the kit's named styles.
KitLabel* changeLabel(const QString& text, int size, QFont::Weight weight, const DynamicColor& colour) {
    auto* label = new KitLabel(text, TextStyle::body, colour);
    label->setPixelFont(size, weight);
    return label;
}

} // namespace

ChangeResultsSheet::ChangeResultsSheet(const ChangeImpact& impact, QWidget* parent)
    : QDialog(parent)
    , m_impact(impact) {
    setWindowTitle(QStringLiteral("Results of your update"));
    setFixedSize(720, 600);
    setAutoFillBackground(true);
    // The automatic background fill paints with the Window role, so the surface colour has to be
    // put in that role of a copied palette and set back on the dialog.
    QPalette surface = palette();
    surface.setColor(QPalette::Window, Palette::surface().resolve(palette()));
    setPalette(surface);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(28);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* title = new HeadingLabel(QStringLiteral("Results of your update"), TextStyle::largeTitle);
    title->setPixelFont(28, QFont::Bold);
    header->addWidget(title);
    auto* sentence = new KitLabel(ChangeResultsTexts::sentence(impact.change), TextStyle::body,
                                  Palette::textSecondary());
    sentence->setWordWrap(true);
    header->addWidget(sentence);
    column->addLayout(header);
    // The two builders read m_impact, not the constructor's argument, so they rely on it being set
    // in the initialiser list.
    column->addWidget(makeTraffic());
    column->addWidget(makeSearches());
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so the wrapped labels break at the visible
    // edge. Without it the column would keep its own size, and with the horizontal bar off
    // anything too wide could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);

    auto* done = new PillButton(QStringLiteral("Done"), PillButton::Kind::prominent);
    // Return closes the sheet, as the default button would.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(enter, &QShortcut::activated, this, &QDialog::accept);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The scroll area takes all spare height, which keeps the footer at the bottom edge and in
    // view while the content scrolls.
    layout->addWidget(scroll, 1);
    layout->addWidget(new SheetFooter(nullptr, done));
}

// Returns a box without a parent; it gets its owner when the constructor adds it to the column.
// The grid has the headings in row 0 and then two grid rows for each traffic row, a hairline and
// the figures: 1 and 2, 3 and 4, 5 and 6.
QWidget* ChangeResultsSheet::makeTraffic() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(changeLabel(QStringLiteral("Search traffic per day"), 13, QFont::DemiBold, Palette::textPrimary()));
    auto* well = new WellFrame(10, Palette::well(), Palette::separator());
    auto* grid = new QGridLayout(well);
    grid->setContentsMargins(12, 8, 12, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    // The minimum widths add up to 520; three gaps of 12 and the two side margins of 12 bring that
    // to 580, which fits the 672 pixels left between the sheet's own margins. Only the label
    // column stretches, so the spare width goes there and the figure columns stay put.
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 120);
    grid->setColumnMinimumWidth(2, 120);
    grid->setColumnMinimumWidth(3, 130);
    const auto heading = [](const QString& title, const QString& label) {
        auto* cell = new QWidget;
        auto* lines = new QVBoxLayout(cell);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = changeLabel(title, 12, QFont::DemiBold, Palette::textPrimary());
        top->setAlignment(Qt::AlignRight);
        auto* bottom = changeLabel(label, 11, QFont::Normal, Palette::textSecondary());
        bottom->setAlignment(Qt::AlignRight);
        lines->addWidget(top);
        lines->addWidget(bottom);
        return cell;
    };
    grid->addWidget(heading(QStringLiteral("Before"), ChangeResultsTexts::beforeLabel(m_impact)), 0, 1);
    grid->addWidget(heading(QStringLiteral("After"), ChangeResultsTexts::afterLabel(m_impact)), 0, 2);
    auto* changeHeading = changeLabel(QStringLiteral("Change"), 12, QFont::DemiBold, Palette::textSecondary());
    changeHeading->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(changeHeading, 0, 3);
    int row = 1;
    for (const TrafficRow& traffic : ChangeResultsTexts::traffic(m_impact)) {
        // The hairline uses up one grid row, and from here row is the line of the figures until
        // the change cell is placed. Both ways out of the loop body must advance it once more, or
        // the next hairline would land on these figures.
        grid->addWidget(new Hairline, row++, 0, 1, 4);
        grid->setRowMinimumHeight(row, 38);
        grid->addWidget(changeLabel(traffic.label, 13, QFont::Normal, Palette::textPrimary()), row, 0);
        int column = 1;
        // The order of this list matches the Before and After columns. A side without data still
        // gets a dash, so a missing figure can't be mistaken for zero.
        for (const std::optional<QString>& value : {traffic.before, traffic.after}) {
            auto* label = value ? changeLabel(*value, 15, QFont::DemiBold, Palette::textPrimary())
                                : changeLabel(QStringLiteral("\u2013"), 15, QFont::DemiBold, Palette::textTertiary());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, column++);
        }
        KitLabel* change = nullptr;
        // Three cases: no change could be worked out (a dash), it was worked out but is too small
        // to count (grey words), or it has a direction (an arrow and a hue).
        if (!traffic.change) {
            change = changeLabel(QStringLiteral("\u2013"), 12, QFont::DemiBold, Palette::textTertiary());
        } else if (traffic.direction == 0) {
            change = changeLabel(*traffic.change, 12, QFont::DemiBold, Palette::textSecondary());
        } else {
            // The direction is the kit's drawn arrow before the words, which alone are read.
            const DynamicColor tint = hueColor(traffic.direction > 0 ? Hue::success : Hue::warning);
            auto* changed = new QWidget;
            auto* line = new QHBoxLayout(changed);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(3);
            line->addStretch(1);
            line->addWidget(new SymbolGlyph(traffic.direction > 0 ? QStringLiteral("arrow.up.right")
                                                                  : QStringLiteral("arrow.down.right"),
                                            10, tint),
                            0, Qt::AlignVCenter);
            change = changeLabel(*traffic.change, 12, QFont::DemiBold, tint);
            line->addWidget(change);
            grid->addWidget(changed, row++, 3);
            // The cell with the arrow is already placed and its row counted, and its leading
            // stretch pushes it to the right, so the shared alignment and placement below must be
            // skipped. There, change is still the label inside that cell.
            continue;
        }
        change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(change, row++, 3);
    }
    column->addWidget(well);
    auto* footnote = new KitLabel(ChangeResultsTexts::footnote(), TextStyle::caption, Palette::textSecondary());
    footnote->setWordWrap(true);
    column->addWidget(footnote);
    return box;
}

// Lists the searches group by group in the order ChangeResultsTexts gives them, leaving out empty
// groups. Like makeTraffic it returns an unparented box for the caller's layout to adopt.
QWidget* ChangeResultsSheet::makeSearches() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(changeLabel(QStringLiteral("Searches"), 13, QFont::DemiBold, Palette::textPrimary()));
    auto* explanation = new KitLabel(ChangeResultsTexts::explanation(m_impact), TextStyle::caption,
                                     Palette::textSecondary());
    explanation->setWordWrap(true);
    heading->addWidget(explanation);
    column->addLayout(heading);
    bool any = false;
    for (const SearchGroup& group : ChangeResultsTexts::groups(m_impact)) {
        if (group.searches.isEmpty()) {
            continue;
        }
        any = true;
        auto* block = new QVBoxLayout;
        block->setSpacing(0);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        titleRow->setContentsMargins(0, 0, 0, 6);
        // A negative hue marks a group without one, so the sign is checked before the number is
        // turned into a Hue.
        const DynamicColor tint = group.hue < 0 ? Palette::textSecondary() : hueColor(Hue(group.hue));
        titleRow->addWidget(changeLabel(group.title, 12, QFont::DemiBold, tint));
        titleRow->addWidget(new KitLabel(QString::number(group.searches.size()), TextStyle::caption,
                                         Palette::textTertiary()));
        titleRow->addStretch(1);
        block->addLayout(titleRow);
        for (const SearchMove& move : group.searches) {
            block->addWidget(new Hairline);
            auto* row = new QWidget;
            row->setFixedHeight(34);
            auto* cells = new QHBoxLayout(row);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(12);
            auto* search = changeLabel(move.search, 13, QFont::Normal, Palette::textPrimary());
            search->setTextInteractionFlags(Qt::TextSelectableByMouse);
            search->setFixedWidth(220);
            cells->addWidget(search);
            auto* coverage = new QWidget;
            coverage->setFixedWidth(230);
            auto* chips = new QHBoxLayout(coverage);
            chips->setContentsMargins(0, 0, 0, 0);
            chips->setSpacing(6);
            chips->addWidget(new Chip(ChipLooks::coverage(move.before)));
            // Equal coverage shows a single chip. The arrow and second chip appear only when the
            // value differs, so a search listed just for its rank does not seem to have changed
            // coverage.
            if (move.after != move.before) {
                chips->addWidget(new SymbolGlyph(QStringLiteral("arrow.right"), 10, hueSolid(Hue::neutral)));
                ChipLook after = ChipLooks::coverage(move.after);
                // The spoken name is replaced before the chip is made from the look, so that it
                // speaks of the update and not of a plan.
                after.accessibleName = ChangeResultsTexts::afterCoverageSpoken(move.after);
                chips->addWidget(new Chip(after));
            }
            chips->addStretch(1);
            cells->addWidget(coverage);
            cells->addStretch(1);
            cells->addWidget(new RankBadge(move.rankBefore, move.trackedBefore, false));
            cells->addWidget(new SymbolGlyph(QStringLiteral("arrow.right"), 9, Palette::textTertiary()));
            cells->addWidget(new RankBadge(move.rankAfter, move.trackedAfter, false));
            // This applies to each listed search, whatever its group. The three-place threshold
            // only decides who enters "Rank moved", so a newly covered search that gained one
            // place still gets a chip here.
            if (const std::optional<qint64> d = ChangeResultsTexts::rankMove(move)) {
                cells->addWidget(new ChangeMoveChip(*d));
            }
            block->addWidget(row);
        }
        column->addLayout(block);
    }
    // Reached with any still false only when each group was empty; the "three places" in the text
    // must match the threshold in ChangeResultsTexts::groups.
    if (!any) {
        column->addWidget(new KitLabel(
            QStringLiteral("No search changed coverage or moved three places or more."),
            TextStyle::caption, Palette::textSecondary()));
    }
    return box;
}

} // namespace vantora
