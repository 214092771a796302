/*
 * Builds, once in the constructor, a column that compares the live keyword field with the planned
 * one: a summary heading with an info button, a grid of word chips, and notes below. The word
 * lists come ready made in the review; nothing here compares words itself or keeps state
 * afterwards. Each grid row pairs a label from comparisonRowLabel with the matching words from
 * comparisonWords. The loss warning and the preview note are added only when their input calls for
 * them.
 */
#include "ui/plan/LiveFieldComparison.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"

namespace vantora {

namespace {

// The label of a row of words: its symbol and name in the row's colour, a little lowered so it
// reads level with the chips' text.
QWidget* comparisonRowLabel(const QString& name, const QString& symbol, const DynamicColor& colour) {
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 3, 0, 0);
    row->setSpacing(4);
    row->addWidget(new SymbolGlyph(symbol, 12, colour));
    row->addWidget(PlanBits::label(name, 12, QFont::Medium, colour));
    row->addStretch(1);
    return label;
}

// An empty list gives the word "nothing" instead of a blank area, so the row still reads as an
// answer. Its top margin of 3 matches the one in comparisonRowLabel, which keeps the two level.
QWidget* comparisonWords(const QStringList& words, WordChipKind::Role role) {
    if (words.isEmpty()) {
        KitLabel* nothing =
            PlanBits::label(QStringLiteral("nothing"), 12, QFont::Normal, Palette::textTertiary());
        nothing->setContentsMargins(0, 3, 0, 0);
        return nothing;
    }
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    for (const QString& word : words) {
        flow->addWidget(new Chip(ChipLooks::word(word, WordChipKind::of(role))));
    }
    return chips;
}

} // namespace

LiveFieldComparison::LiveFieldComparison(const LiveFieldReview& review,
                                         const QList<CoverageLoss>& losses, bool previewing,
                                         QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(PlanBits::label(
        PlanTexts::pastingSummary(review.toAdd.size(), review.toDrop.size()), 15, QFont::DemiBold,
        Palette::textPrimary(), true));
    header->addWidget(new InfoButton(QStringLiteral(
        "Compared word by word with the field live now, plurals folded. Apple doesn't report "
        "which words bring you traffic, only where you rank. Vantora warns when the plan drops a "
        "word of a search you rank for; if another word the plan drops is one people use to find "
        "you, keep it too.")));
    header->addStretch(1);
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    // The words are a reference into the caller's review, so a Row must not outlive the
    // constructor call. That holds here because the array is local and no widget keeps a Row.
    struct Row {
        QString name;
        QString symbol;
        DynamicColor colour;
        const QStringList& words;
        WordChipKind::Role role;
    };
    const Row rows[] = {
        {QStringLiteral("Adds"), QStringLiteral("plus.circle"), hueColor(Hue::accent), review.toAdd,
         WordChipKind::Role::add},
        {QStringLiteral("Drops"), QStringLiteral("minus.circle"), Palette::textSecondary(),
         review.toDrop, WordChipKind::Role::drop},
        {QStringLiteral("Keeps"), QStringLiteral("equal.circle"), Palette::textSecondary(),
         review.kept, WordChipKind::Role::keep},
    };
    for (const Row& row : rows) {
        // Only an empty Keeps row is left out. Empty Adds and Drops rows stay and read "nothing",
        // since that is news in itself.
        if (row.role == WordChipKind::Role::keep && row.words.isEmpty()) {
            continue;
        }
        // An empty QGridLayout already reports one row, so the first label lands in row 1 and the
        // next ones follow. Asking after the skip above means a left-out row takes no index.
        const int at = grid->rowCount();
        grid->addWidget(comparisonRowLabel(row.name, row.symbol, row.colour), at, 0,
                        Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(comparisonWords(row.words, row.role), at, 1, Qt::AlignTop);
    }
    // Spare width goes to the words, so the labels stay narrow and the chips get the room to wrap.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    // Whether the losses deserve a warning is decided by lossWarning; when it returns no value, no
    // row is added.
    if (const std::optional<QString> warning = PlanTexts::lossWarning(losses)) {
        column->addWidget(PlanBits::statusRow(*warning, QStringLiteral("exclamationmark.triangle"),
                                              hueSolid(Hue::warning)));
    }
    column->addWidget(PlanBits::label(
        QStringLiteral("Words already in your title or subtitle leave the field: Apple indexes "
                       "them there."),
        12, QFont::Normal, Palette::textTertiary(), true));
    if (previewing) {
        column->addWidget(PlanBits::label(
            QStringLiteral("Compared with the field built around the new subtitle."), 12,
            QFont::Normal, Palette::textTertiary(), true));
    }
}

} // namespace vantora
