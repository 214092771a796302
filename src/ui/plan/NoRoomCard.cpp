/*
 * Stacks a header and one SuggestionRow for each item, in the order given and with no layout
 * spacing between the rows. Everything is built once in the constructor. An empty list still gives
 * the header, so leaving the card out in that case is up to the caller.
 */
#include "ui/plan/NoRoomCard.h"

#include <QVBoxLayout>

#include "ui/plan/CardHeader.h"
#include "ui/plan/SuggestionRow.h"

namespace vantora {

NoRoomCard::NoRoomCard(const QList<PlanSuggestion>& items, QWidget* parent)
    : CardFrame(20, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new CardHeader(
        QStringLiteral("No room for"),
        QStringLiteral("These category words are strong but do not fit in the title or subtitle. "
                       "Their single words still go in the keyword field below, or you shorten "
                       "the title to make room.")));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    for (const PlanSuggestion& item : items) {
        rows->addWidget(new SuggestionRow(item.text, item.fit, item.why,
                                          QStringLiteral("arrow.down.circle"), 220));
    }
    column->addLayout(rows);
}

} // namespace vantora
