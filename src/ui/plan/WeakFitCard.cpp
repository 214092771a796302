#include "ui/plan/WeakFitCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/LayoutClearing.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/WellFrame.h"
#include "ui/plan/CardHeader.h"
#include "ui/kit/PlanBits.h"

namespace vantora {

namespace {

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

QWidget* weakFitTile(const WeakFitItem& item) {
    auto* tile = new WellFrame(10, Palette::well(), DynamicColor(Qt::transparent, Qt::transparent));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolGlyph(QStringLiteral("minus.circle"), 13, hueSolid(Hue::neutral)), 0,
                   Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    KitLabel* search = PlanBits::label(item.text, 13, QFont::Medium, Palette::textPrimary());
    search->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(search);
    texts->addWidget(PlanBits::label(item.reason, 12, QFont::Normal, hueColor(Hue::neutral), true));
    row->addLayout(texts, 1);
    tile->setAccessibleName(item.text + QStringLiteral(", ") + item.reason);
    return tile;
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
    if (m_hasItems && weakFitSameItems(items, m_items)) {
        return;
    }
    m_items = items;
    m_hasItems = true;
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
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (qsizetype index = 0; index < items.size(); ++index) {
        // A tile keeps its own height; a longer reason beside it does not stretch its well.
        grid->addWidget(weakFitTile(items[index]), int(index / 2), int(index % 2), Qt::AlignTop);
    }
    m_body->addLayout(grid);
}

} // namespace vantora
