/*
 * Lays out the header band: a tile, the name, a sentence and a row of counts, over a background it
 * paints itself. countItems produces the texts of the counts without separators, and the
 * constructor reads them back by position to add dots, colours and tooltips. The order and the
 * conditions in countItems are therefore a contract with the constructor, and a change to one
 * needs the same change in the other.
 */
#include "ui/explore/ExploreHeader.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "model/Exploration.h"
#include "model/Storefront.h"
#include "plan/TextRules.h"
#include "ui/explore/ExploreChartMath.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/domain/ExploreTile.h"
#include "ui/domain/PublishHistoryTexts.h"

namespace vantora {

namespace {

int exploreHeaderTopTen(const QList<ExploreLine>& lines) {
    return int(std::count_if(lines.begin(), lines.end(), [](const ExploreLine& line) {
        // Rank 10 counts and 11 does not; a search without a rank is passed over.
        return line.search.rank && *line.search.rank < 11;
    }));
}

bool exploreHeaderAnyScored(const QList<ExploreLine>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const ExploreLine& line) { return line.scored(); });
}

} // namespace

QStringList ExploreHeader::countItems(const Exploration& exploration, const ExploreResults& results,
                                      const QList<ExploreLine>& lines) {
    const Storefront storefront = storefrontForCode(exploration.storefront());
    // These four items are always present, at indexes 0 to 3. The date is taken after converting
    // to local time, so a moment at 23:30 UTC falls on the next day for a user two hours ahead.
    QStringList items{QString::number(results.searches.size()) + QStringLiteral(" searches"),
                      flagEmoji(exploration.storefront()), storefront.name(),
                      QStringLiteral("explored ") +
                          PublishHistoryTexts::abbreviatedDate(
                              exploration.createdAt().toLocalTime().date(), QLocale())};
    if (results.rankedFor) {
        items << QString::number(exploreHeaderTopTen(lines)) + QStringLiteral(" in its top 10");
    }
    // Without any scored line the count would read 0 before anything is known, so the item is left
    // out until then.
    if (exploreHeaderAnyScored(lines)) {
        items << QString::number(ExploreChartMath::popularAndEasyCount(lines)) +
                     QStringLiteral(" popular and easy");
    }
    return items;
}

ExploreHeader::ExploreHeader(const Exploration& exploration, const ExploreResults& results,
                             const QList<ExploreLine>& lines, QWidget* parent)
    : QWidget(parent)
    , m_sentence(ExploreTexts::headerSentence(results)) {
    setAutoFillBackground(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 12, 32, 20);
    row->setSpacing(16);
    row->addWidget(new ExploreTile(64));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = new KitLabel(exploration.name(), TextStyle::title, Palette::textPrimary());
    name->setToolTip(PlainText::toolTip(exploration.seed()));
    // Ignoring the width hint lets a long name be squeezed by the layout instead of forcing a
    // wider page.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    auto* sentence = new KitLabel(m_sentence, TextStyle::body, Palette::textSecondary());
    sentence->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(sentence);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(0, 4, 0, 0);
    counts->setSpacing(6);
    const QStringList items = countItems(exploration, results, lines);
    const auto addItem = [&](const QString& text, DynamicColor colour) {
        auto* label = new KitLabel(text, TextStyle::caption, colour);
        counts->addWidget(label);
        return label;
    };
    const auto addDot = [&] { addItem(QStringLiteral("·"), Palette::textTertiary()); };
    addItem(items[0], Palette::textSecondary());
    addDot();
    // The flag is an emoji, so it takes the storefront's name as its accessible name.
    addItem(items[1], Palette::textSecondary())->setAccessibleName(items[2]);
    addItem(items[2], Palette::textSecondary());
    addDot();
    addItem(items[3], Palette::textSecondary());
    // The optional items start at index 4. With a ranked-for app the top 10 count is item 4 and
    // the popular and easy count item 5; without one, the latter moves to 4.
    qsizetype next = 4;
    if (results.rankedFor) {
        addDot();
        addItem(items[next++], Palette::textSecondary())
            ->setToolTip(PlainText::toolTip(QStringLiteral("Searches where ") +
                                            brandPart(results.rankedFor->name) +
                                            QStringLiteral(" is among Apple's first 10 results")));
    }
    // An item left over at this point can only be the popular and easy count, since countItems
    // adds it last.
    if (next < items.size()) {
        addDot();
        // A count of 0 stays in the secondary colour; the success hue appears from 1 up.
        const bool any = ExploreChartMath::popularAndEasyCount(lines) > 0;
        addItem(items[next], any ? hueColor(Hue::success) : Palette::textSecondary());
    }
    counts->addStretch(1);
    texts->addLayout(counts);
    row->addLayout(texts, 1);
}

void ExploreHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
    painter.setPen(QPen(Palette::separator().resolve(palette()), 1));
    // Half a pixel up centres the 1-wide pen on the last row: at height 120 it runs along 119.5
    // and covers 119 to 120.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

} // namespace vantora
