/*
 * Lays out the changes it is given as rows of symbol, title, optional detail and day, with
 * hairlines between them. The list keeps the order of its input and does no sorting or filtering
 * beyond cutting it to the visible count. It is built once from its arguments and has no way to
 * update, so a new state needs a new list.
 */
#include "ui/watch/WatchChangesList.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolDisc.h"
#include "ui/watch/WatchTexts.h"

namespace vantora {

namespace {

QWidget* watchChangesRow(const WatchInsight& change) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    const std::optional<Hue> hue = WatchTexts::insightHue(change.kind);
    auto* symbol = new SymbolDisc(WatchTexts::insightSymbol(change.kind), 12, 26,
                                  hue ? hueColor(*hue) : Palette::textTertiary(),
                                  Palette::quaternaryFill(), 0.6);
    symbol->setObjectName(QStringLiteral("changeSymbol"));
    line->addWidget(symbol, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new KitLabel(change.title, TextStyle::subheadline, Palette::textPrimary());
    title->setWordWrap(true);
    texts->addWidget(title);
    if (change.detail) {
        auto* detail = new KitLabel(*change.detail, TextStyle::caption, Palette::textSecondary());
        detail->setWordWrap(true);
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int lines = change.kind == WatchInsight::Kind::NewVersion ? 4 : 2;
        // Longer details are cut off by height: with a line spacing of 15, a new version's notes
        // get 4 * 15 + 2 = 62 and other details 32.
        detail->setMaximumHeight(lines * detail->fontMetrics().lineSpacing() + 2);
        texts->addWidget(detail);
    }
    line->addLayout(texts, 1);
    line->addSpacing(8);
    auto* day = new KitLabel(WatchTexts::relativeDay(change.date, QDate::currentDate()),
                             TextStyle::footnote, Palette::textTertiary());
    line->addWidget(day, 0, Qt::AlignTop);
    // One element for assistive technology: the row's name says what its texts say.
    row->setAccessibleName(change.title + (change.detail ? QStringLiteral(". ") + *change.detail
                                                         : QString()));
    // Labels become the row's children only once their layouts are joined to the row's, so this
    // search has to come after the last of them is added.
    for (KitLabel* text : row->findChildren<KitLabel*>()) {
        hideFromAccessibility(*text);
    }
    return row;
}

} // namespace

WatchChangesList::WatchChangesList(const QList<WatchInsight>& all, qsizetype visible,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Counts all changes, not just the visible ones, so folding a long list does not bring the
    // hint back. With no changes the hint stands alone.
    if (all.size() <= 2) {
        auto* hintLabel = new KitLabel(hint(), TextStyle::caption, Palette::textSecondary());
        hintLabel->setWordWrap(true);
        column->addWidget(hintLabel);
        column->addSpacing(10);
    }
    // The visible count may exceed the list; the smaller of the two is used.
    for (qsizetype index = 0; index < std::min(visible, all.size()); ++index) {
        if (index > 0) {
            column->addWidget(new Hairline(Qt::Horizontal));
        }
        column->addWidget(watchChangesRow(all[index]));
        m_titles << all[index].title;
    }
}

} // namespace vantora
