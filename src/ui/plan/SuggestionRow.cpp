/*
 * Lays one suggestion out as a row of three columns: the words behind a symbol, a gauge of the
 * fit, and the reason in whatever width is left. The constructor sets all the content; paintEvent
 * adds only the line along the bottom edge.
 */
#include "ui/plan/SuggestionRow.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>

#include "ui/domain/FitGauge.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/PlanBits.h"

namespace vantora {

SuggestionRow::SuggestionRow(const QString& words, double fit, const QString& why,
                             const QString& symbol, int wordsWidth, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(16);

    // Fixed widths for the words and the gauge keep stacked rows in line. With wordsWidth 140 the
    // reason starts at 8 + 140 + 16 + 90 + 16 = 270.
    auto* wordsColumn = new QWidget;
    wordsColumn->setFixedWidth(wordsWidth);
    auto* wordsRow = new QHBoxLayout(wordsColumn);
    wordsRow->setContentsMargins(0, 0, 0, 0);
    wordsRow->setSpacing(8);
    wordsRow->addWidget(new SymbolGlyph(symbol, 13, hueSolid(Hue::accent)));
    KitLabel* wordsLabel = PlanBits::label(words, 13, QFont::Medium, Palette::textPrimary());
    wordsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    wordsLabel->setMinimumWidth(0);
    wordsLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wordsRow->addWidget(wordsLabel, 1);
    row->addWidget(wordsColumn);

    auto* fitColumn = new QWidget;
    fitColumn->setFixedWidth(90);
    auto* fitRow = new QHBoxLayout(fitColumn);
    fitRow->setContentsMargins(0, 0, 0, 0);
    fitRow->addWidget(new FitGauge(fit, 44, true));
    fitRow->addStretch(1);
    row->addWidget(fitColumn);

    // Two lines at most; the whole sentence stays in the tooltip.
    auto* reason = new LineLimitedLabel(why, 2, TextStyle::body, hueColor(Hue::neutral));
    reason->setPixelFont(13, QFont::Normal);
    row->addWidget(reason, 1);
    setMinimumHeight(36);
    // arg() runs on the middle piece alone, so a %1 within words or why stays as written. A fit of
    // 71.6 is read as 72.
    setAccessibleName(words + QStringLiteral(", fit %1, ").arg(qRound(fit)) + why);
}

void SuggestionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One device pixel: at a ratio of 2 the line is 0.5 units high.
    const double hairline = 1.0 / std::max(1.0, devicePixelRatioF());
    painter.fillRect(QRectF(0, height() - hairline, width(), hairline),
                     Palette::separator().resolve(palette()));
}

} // namespace vantora
