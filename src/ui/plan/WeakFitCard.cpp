/*
 * Shows a fixed header over a body that holds either one line saying there is nothing to warn
 * about, or a hint and a grid of the items. setItems keeps a copy of what it last showed and
 * leaves the body alone when the same items come again.
 */
#include "ui/plan/WeakFitCard.h"

#include <QVBoxLayout>

#include "ui/kit/LayoutClearing.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/plan/CardHeader.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/WeakFitGrid.h"

namespace vantora {

namespace {

// Order counts: the same items in another sequence are different, since the grid places its tiles
// in list order.
bool weakFitSameItems(const QList<WeakFitItem>& a, const QList<WeakFitItem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype index = 0; index < a.size(); ++index) {
        if (a[index].text != b[index].text || a[index].reason != b[index].reason) {
            return false;
        }
    }
    return true;
}

} // namespace

WeakFitCard::WeakFitCard(QWidget* parent)
    : CardFrame(20, parent)
    , m_body(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new CardHeader(
        QStringLiteral("Weak fit"),
        QStringLiteral("Searches that look tempting but are unlikely to bring you the right people: "
                       "competitor names, off-topic meanings, phrases nobody types, or searches "
                       "where the store shows a different kind of app.")));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body);
    setAccessibleName(QStringLiteral("Weak fit"));
}

void WeakFitCard::setItems(const QList<WeakFitItem>& items) {
    // Without m_hasItems a first, empty list would equal the initial m_items, and the line for an
    // empty set would never be added.
    if (m_hasItems && weakFitSameItems(items, m_items)) {
        return;
    }
    m_items = items;
    m_hasItems = true;
    // Only the body is emptied; the header sits in the outer layout and stays.
    clearLayout(m_body);
    if (items.isEmpty()) {
        m_body->addWidget(PlanBits::label(QStringLiteral("Nothing to warn about in this set."), 13,
                                          QFont::Normal, hueColor(Hue::neutral)));
        return;
    }
    m_body->addWidget(PlanBits::label(
        QStringLiteral("Searches unlikely to bring the right people, or worth few characters. "
                       "Tick one on Keywords if you disagree."),
        13, QFont::Normal, hueColor(Hue::neutral), true));
    auto* grid = new WeakFitGrid;
    grid->setItems(items);
    m_body->addWidget(grid);
}

} // namespace vantora
