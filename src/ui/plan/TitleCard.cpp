/*
 * Shows the title in a well with its character count and splits the suggestions into words to add,
 * listed below the well, and searches already covered, put in a second column. The constructor
 * builds the parts that stay; setInputs compares the new inputs with those stored by the last call
 * and refills the well, the word rows or both only where they differ. Both comparisons have to run
 * before m_inputs is overwritten at the end.
 */
#include "ui/plan/TitleCard.h"

#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "platform/TextForms.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/FieldWell.h"
#include "ui/kit/Hue.h"
#include "ui/kit/StatusLine.h"
#include "ui/plan/CardHeader.h"
#include "ui/plan/CoveredSearches.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanColumns.h"
#include "ui/plan/SuggestionRow.h"

namespace vantora {

// Compares position by position, so the same suggestions in another order count as different. The
// four fields are the ones setInputs splits by or shows; fit is compared exactly, so even a tiny
// change rebuilds the rows.
bool sameSuggestions(const QList<PlanSuggestion>& a, const QList<PlanSuggestion>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype index = 0; index < a.size(); ++index) {
        if (a[index].text != b[index].text || a[index].fit != b[index].fit ||
            a[index].why != b[index].why || a[index].alreadyThere != b[index].alreadyThere) {
            return false;
        }
    }
    return true;
}

TitleCard::TitleCard(QWidget* parent)
    : CardFrame(20, parent)
    , m_counter(new CharacterCounter(0, 30))
    , m_wellSlot(new QVBoxLayout)
    , m_words(new QVBoxLayout)
    , m_columns(makePlanColumns()) {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_columns);
    m_columns->column(0)->addWidget(
        new CardHeader(QStringLiteral("Title"), std::nullopt, m_counter));
    m_wellSlot->setContentsMargins(0, 0, 0, 0);
    m_words->setContentsMargins(0, 0, 0, 0);
    m_words->setSpacing(0);
    // The well and the words each have their own layout, so setInputs can empty one without
    // touching the header or the other.
    m_columns->column(0)->addLayout(m_wellSlot);
    m_columns->column(0)->addLayout(m_words);
    setAccessibleName(QStringLiteral("Title"));
}

void TitleCard::setInputs(const Inputs& inputs) {
    // m_hasInputs forces both parts to be built on the first call; inputs equal to the defaults
    // would otherwise match the untouched m_inputs and leave the card blank.
    const bool wellSame = m_hasInputs && inputs.current == m_inputs.current &&
                          inputs.isConnected == m_inputs.isConnected;
    const bool wordsSame = m_hasInputs && sameSuggestions(inputs.suggestions, m_inputs.suggestions) &&
                           inputs.emptyText == m_inputs.emptyText;
    m_counter->setLimit(inputs.limit);
    // The first count shows at once; later ones roll.
    const bool reduced = m_motion && m_motion->reduced();
    m_counter->setReduceMotion(!m_hasInputs || reduced);
    m_counter->setCount(TextForms::graphemeCount(inputs.current));
    // Set again after the count, so the exception made for the first one does not stay on.
    m_counter->setReduceMotion(reduced);
    if (!wellSame) {
        clearLayout(m_wellSlot);
        m_wellSlot->addWidget(new FieldWell(
            inputs.current.isEmpty() ? QStringLiteral("—") : inputs.current,
            inputs.isConnected ? std::optional(FieldBadge{FieldBadge::Kind::live, {}})
                               : std::nullopt));
    }
    if (!wordsSame) {
        clearLayout(m_words);
        // Both places are filled from the one list, so both are emptied first. Of three
        // suggestions with one alreadyThere, two become rows and one goes to column 1.
        clearLayout(m_columns->column(1));
        QStringList covered;
        QList<PlanSuggestion> fresh;
        for (const PlanSuggestion& suggestion : inputs.suggestions) {
            if (suggestion.alreadyThere) {
                covered.append(suggestion.text);
            } else {
                fresh.append(suggestion);
            }
        }
        // This also holds when there are suggestions but each is already there: emptyText then
        // stands beside a filled second column.
        if (fresh.isEmpty()) {
            m_words->addWidget(PlanBits::statusRow(inputs.emptyText, QStringLiteral("checkmark.circle"),
                                              hueSolid(Hue::success)));
        } else {
            m_words->addWidget(PlanBits::statusRow(QStringLiteral("Add these words:"),
                                                   QStringLiteral("plus.circle.fill"),
                                                   hueSolid(Hue::accent), QFont::Medium));
            m_words->addSpacing(4);
            for (const PlanSuggestion& suggestion : fresh) {
                m_words->addWidget(new SuggestionRow(suggestion.text, suggestion.fit,
                                                     suggestion.why,
                                                     QStringLiteral("plus.circle.fill"), 140));
            }
        }
        if (!covered.isEmpty()) {
            m_columns->column(1)->addWidget(new CoveredSearches(covered));
        }
        m_columns->setColumnShown(1, !covered.isEmpty());
    }
    m_inputs = inputs;
    m_hasInputs = true;
}

} // namespace vantora
