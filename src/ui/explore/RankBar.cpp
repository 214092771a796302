/*
 * Builds its controls once from the given state and from then on only reports choices: a tier, the
 * link or an app to compare. It keeps no copy of the state, so new counts or another tier take a
 * new bar.
 */
#include "ui/explore/RankBar.h"

#include <algorithm>

#include <QHBoxLayout>

#include "plan/TextRules.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PopUpButton.h"

namespace vantora {

int RankBar::countWithin(const QList<ExploreLine>& lines, int tier) {
    return int(std::count_if(lines.begin(), lines.end(), [tier](const ExploreLine& line) {
        // The tiers are nested, not separate bands: a line at rank 8 counts in the top 10, 50 and
        // 200, one at rank 60 only in the top 200.
        return line.search.rank && *line.search.rank <= tier;
    }));
}

RankBar::RankBar(State state, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    QList<GlassSegmented::Segment> segments;
    for (int tier : tiers()) {
        // The tier doubles as the segment's value, which is how setSelection() finds it and
        // picked() hands it back.
        segments << GlassSegmented::Segment{
            tier, QStringLiteral("Top ") + QString::number(tier), countWithin(state.lines, tier), {},
            QStringLiteral("Searches where ") + brandPart(state.rankedName) +
                QStringLiteral(" is in Apple's first ") + QString::number(tier) + QStringLiteral(" results")};
    }
    auto* picker = new GlassSegmented(segments, false);
    picker->setSelection(state.tier);
    connect(picker, &GlassSegmented::picked, this,
            [this](const QVariant& value) { emit tierPicked(value.toInt()); });
    row->addWidget(picker);
    row->addStretch(1);
    row->addSpacing(12);
    if (state.addedText) {
        // The link draws its title as written, "&" and all.
        auto* link = new LinkButton(*state.addedText, nullptr, 12, QFont::Medium);
        link->setObjectName(QStringLiteral("rankingsLink"));
        link->setLeadingSymbol(QStringLiteral("arrow.right.circle"));
        connect(link, &QAbstractButton::clicked, this, &RankBar::rankingsRequested);
        row->addWidget(link);
    }
    // With fewer than two candidates there is nothing to choose between.
    if (state.candidates.size() >= 2) {
        auto* compare = new PopUpButton(QStringLiteral("Compare with"));
        compare->setToolTip(QStringLiteral("Which of your apps the column beside Rank shows"));
        for (const Candidate& candidate : state.candidates) {
            compare->addItem(brandPart(candidate.name), candidate.id);
        }
        // findData() gives -1 for an id that is not among the candidates, and max() turns that
        // into the first one. The index is set before the signal is connected, so this initial
        // choice cannot be reported as the user's.
        compare->setCurrentIndex(std::max(0, compare->findData(state.comparedId.value_or(QString()))));
        connect(compare, &PopUpButton::activated, this,
                [this, compare](int index) { emit compareChosen(compare->itemData(index).toString()); });
        row->addWidget(compare);
    }
}

} // namespace vantora
