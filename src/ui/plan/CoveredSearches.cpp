/*
 * Builds a heading from the number of searches and a wrapping flow of chips under it, once, in the
 * constructor; a changed list needs a new widget.
 */
#include "ui/plan/CoveredSearches.h"

#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"

namespace vantora {

CoveredSearches::CoveredSearches(const QStringList& searches, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 36, 0, 0);
    column->setSpacing(10);
    column->addWidget(PlanBits::label(PlanTexts::coveredHeading(searches.size()), 12,
                                      QFont::DemiBold, hueColor(Hue::neutral)));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    // Chips follow the list's order, and a repeated search gets a chip each time.
    for (const QString& search : searches) {
        flow->addWidget(new Chip(ChipLooks::word(search, WordChipKind::of(WordChipKind::Role::search))));
    }
    column->addWidget(chips);
}

} // namespace vantora
