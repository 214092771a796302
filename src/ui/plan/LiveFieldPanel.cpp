/*
 * Lays out the live keyword field on the left and, when there is something to compare, a
 * LiveFieldComparison on the right. The constructor does all the work once from its inputs: it
 * cuts the field into marked pieces, and the same pieces feed both the text in the well and the
 * bar beneath it. Status rows then tell how much is wasted, by the review's count, and how much
 * room is left, by the field's length. The static functions work from their arguments alone, so
 * they can be called without building a panel.
 */
#include "ui/plan/LiveFieldPanel.h"

#include <algorithm>

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "platform/Clock.h"
#include "platform/TextForms.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SegmentedBar.h"
#include "ui/kit/WellFrame.h"
#include "ui/plan/LiveFieldComparison.h"
#include "ui/plan/LiveFieldMarkup.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"
#include "ui/plan/PlanColumns.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

// Counted in graphemes, the same unit as the field's length and the bar's segments, so that the
// counter, the bar and the unused room agree.
constexpr qint64 kLiveFieldLimit = 100;

// A wasted piece of the live field on its orange wash, resolved when drawn so the wash follows
// the appearance.
class LiveFieldWastedPiece : public KitLabel {
public:
    explicit LiveFieldWastedPiece(const QString& text)
        : KitLabel(text, TextStyle::body, hueColor(Hue::warning)) {
        setContentsMargins(1, 0, 1, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before KitLabel paints, since a widget can have
            // only one active painter at a time. The wash has to come first so that the text lands
            // on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hueWash(Hue::warning).resolve(palette()));
            painter.drawRoundedRect(QRectF(rect()), 3, 3);
        }
        KitLabel::paintEvent(event);
    }
};

// The live field as App Store Connect has it, each wasted piece marked in orange.
QWidget* liveFieldText(const QList<LiveFieldMarkup::Piece>& pieces) {
    auto* text = new QWidget;
    auto* flow = new FlowLayout(0, 4, text);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    QString whole;
    // Each piece gets a label of its own, so that a wasted one can carry its wash while the others
    // stay plain. All share one fixed-width font, set after construction so that it replaces
    // whatever font the label came with.
    for (const LiveFieldMarkup::Piece& piece : pieces) {
        KitLabel* label = piece.wasted ? new LiveFieldWastedPiece(piece.text)
                                       : PlanBits::label(piece.text, 13, QFont::Normal,
                                                         Palette::textPrimary());
        label->setFont(mono);
        label->setAccessibleName(QString());
        flow->addWidget(label);
        whole += piece.text;
    }
    // The pieces joined in order give the field back, so the container can carry the whole text as
    // one accessible name while the separate labels have theirs cleared.
    text->setAccessibleName(whole);
    return text;
}

// Breaks the waste down by reason: a row of chips for each reason that has words, then a count of
// the wasted spaces. The constructor places it right under the status row with the total, and the
// left margin indents it there.
QWidget* liveFieldWastedGrid(const LiveFieldReview& review) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(22, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const QList<std::pair<QString, QStringList>> rows{
        {QStringLiteral("Already in title or subtitle"), review.inTitle},
        {QStringLiteral("Repeated or plural"), review.repeated},
        {QStringLiteral("Filler"), review.filler},
    };
    for (const auto& [heading, words] : rows) {
        if (words.isEmpty()) {
            continue;
        }
        // Asked anew for each row, so a heading skipped for want of words leaves no gap in the
        // numbering.
        const int row = grid->rowCount();
        grid->addWidget(PlanBits::label(heading, 12, QFont::Normal, Palette::textSecondary()), row,
                        0, Qt::AlignTop | Qt::AlignLeft);
        auto* chips = new QWidget;
        auto* chipFlow = new FlowLayout(6, 6, chips);
        for (const QString& word : words) {
            chipFlow->addWidget(
                new Chip(ChipLooks::word(word, WordChipKind::of(WordChipKind::Role::wasted))));
        }
        grid->addWidget(chips, row, 1, Qt::AlignTop);
    }
    // Spaces have no word to show, so they get a count: 1 reads "1 character", 3 reads "3
    // characters", and 0 adds no row.
    if (review.spaceChars > 0) {
        const int row = grid->rowCount();
        grid->addWidget(PlanBits::label(QStringLiteral("Spaces after commas"), 12, QFont::Normal,
                                        Palette::textSecondary()),
                        row, 0, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(PlanBits::label(QStringLiteral("%1 character").arg(review.spaceChars) +
                                            (review.spaceChars == 1 ? QString() : QStringLiteral("s")),
                                        12, QFont::Normal, Palette::textPrimary()),
                        row, 1, Qt::AlignTop | Qt::AlignLeft);
    }
    grid->setColumnStretch(1, 1);
    return holder;
}

} // namespace

// Wasted characters alone are enough, even with nothing to add or drop; the comparison then shows
// "nothing" in both of those rows.
bool LiveFieldPanel::hasComparison(const Inputs& inputs) {
    const LiveFieldReview& review = inputs.review;
    return !review.toAdd.isEmpty() || !review.toDrop.isEmpty() || review.wastedChars != 0 ||
           !inputs.losses.isEmpty();
}

// Builds the text in steps, leaving out what does not apply: no version phrase when the version is
// empty, and the sentence about the missing localization only for a fallback. The storefront's
// name is looked up only in that fallback case. The current time is passed in, so the result
// depends on the arguments and not on when the call is made.
QString LiveFieldPanel::sourceInfo(const Inputs& inputs, const QDateTime& now) {
    QString info = QStringLiteral("Read from App Store Connect: the ") + inputs.locale +
                   QStringLiteral(" listing");
    if (!inputs.version.isEmpty()) {
        info += QStringLiteral(" of version ") + inputs.version;
    }
    info += QStringLiteral(", ") + ReviewTexts::relativeDate(inputs.capturedAt, now) + u'.';
    if (inputs.isFallback) {
        info += QStringLiteral(" There is no ") + storefrontForCode(inputs.storefront).name() +
                QStringLiteral(" localization, so this storefront shows your ") + inputs.locale +
                QStringLiteral(" listing.");
    }
    return info + QStringLiteral(" Apple indexes the title, subtitle and this field together, so a "
                                 "word repeated here adds nothing.");
}

// The parts are gathered first and joined last, so an empty version leaves no stray separator:
// "en-US · read 3 hours ago".
QString LiveFieldPanel::sourceLine(const Inputs& inputs, const QDateTime& now) {
    QStringList parts{inputs.locale};
    if (!inputs.version.isEmpty()) {
        parts.append(QStringLiteral("version ") + inputs.version);
    }
    parts.append(QStringLiteral("read ") + ReviewTexts::relativeDate(inputs.capturedAt, now));
    return parts.join(QStringLiteral(" · "));
}

LiveFieldPanel::LiveFieldPanel(const Inputs& inputs, QWidget* parent)
    : QWidget(parent) {
    const LiveFieldReview& review = inputs.review;
    // Read once, so that the info button and the source line count the listing's age from the same
    // moment.
    const QDateTime now = Clock::current().now();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* columns = makePlanColumns();
    outer->addWidget(columns);
    // Column 0 holds the field and what it costs; column 1 is filled or hidden at the very end.
    QVBoxLayout* column = columns->column(0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(PlanBits::label(QStringLiteral("Live in App Store Connect"), 15,
                                      QFont::DemiBold, Palette::textPrimary()));
    header->addWidget(new InfoButton(sourceInfo(inputs, now), QStringLiteral("Live in App Store Connect")));
    header->addStretch(1);
    header->addSpacing(8);
    // Counts the field as the review holds it, while the pieces below are cut from the trimmed
    // field, so outer whitespace would count here but get no bar segment.
    const qint64 length = TextForms::graphemeCount(review.field);
    header->addWidget(new CharacterCounter(length, kLiveFieldLimit));
    column->addLayout(header);
    column->addWidget(PlanBits::label(sourceLine(inputs, now), 12, QFont::Normal,
                                      Palette::textTertiary(), true));

    auto* well = new WellFrame(10, Palette::well(), Palette::stroke());
    auto* inWell = new QVBoxLayout(well);
    inWell->setContentsMargins(12, 12, 12, 12);
    inWell->setSpacing(10);
    const QList<LiveFieldMarkup::Piece> pieces =
        LiveFieldMarkup::pieces(review.field, inputs.title, inputs.subtitle);
    // The test is on the review's words and not on the pieces, because a field of bare separators
    // still gives pieces.
    if (review.words.isEmpty()) {
        inWell->addWidget(PlanBits::label(QStringLiteral("Your keyword field is empty in App Store Connect."),
                                          13, QFont::Normal, Palette::textTertiary(), true));
    } else {
        inWell->addWidget(liveFieldText(pieces));
    }
    // This is the bar's colour for the pieces that are not wasted. Light and dark variants are
    // faded separately because each is a plain colour with its own alpha, and DynamicColor then
    // pairs them.
    QColor unused = Palette::textTertiary().light();
    unused.setAlphaF(0.45F);
    QColor unusedDark = Palette::textTertiary().dark();
    unusedDark.setAlphaF(0.45F);
    QList<SegmentedBar::Segment> segments;
    // One segment for each piece, as long as the piece has graphemes. A 60-character field
    // therefore fills 60 of the bar's 100, with the wasted stretches in the same places as in the
    // text above.
    for (const LiveFieldMarkup::Piece& piece : pieces) {
        segments.append({TextForms::graphemeCount(piece.text),
                         piece.wasted ? hueSolid(Hue::warning) : DynamicColor(unused, unusedDark)});
    }
    inWell->addWidget(new SegmentedBar(segments, kLiveFieldLimit, 6));
    column->addWidget(well);

    // Losses are not part of this test, unlike in hasComparison, so the left side speaks only of
    // the words and the waste.
    const bool changes = !review.toAdd.isEmpty() || !review.toDrop.isEmpty() || review.wastedChars != 0;
    if (changes) {
        // Changes can also be words to add or drop alone; with no wasted characters, the total and
        // its breakdown are both left out.
        if (review.wastedChars >= 1) {
            column->addWidget(PlanBits::statusRow(
                QStringLiteral("%1 of %2 characters add nothing Apple does not already index.")
                    .arg(review.wastedChars)
                    .arg(length),
                QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning)));
            column->addWidget(liveFieldWastedGrid(review));
        }
        // Small leftovers are not worth a row: a length of 95 leaves 5 and shows it, 96 leaves 4
        // and does not. A field over the limit gives a negative difference and shows nothing
        // either.
        if (kLiveFieldLimit - length >= 5) {
            column->addWidget(PlanBits::statusRow(
                PlanTexts::unusedCharacters(std::max<qint64>(0, kLiveFieldLimit - length)),
                QStringLiteral("square.dashed"), Palette::textSecondary()));
        }
    } else {
        column->addWidget(PlanBits::statusRow(QStringLiteral("Your live field already matches the plan."),
                                              QStringLiteral("checkmark.circle"),
                                              hueSolid(Hue::success)));
    }

    const bool hasRight = hasComparison(inputs);
    // The column is switched off when there is nothing to compare, and the comparison is built
    // only when it will be seen.
    columns->setColumnShown(1, hasRight);
    if (hasRight) {
        columns->column(1)->addWidget(
            new LiveFieldComparison(review, inputs.losses, inputs.previewing));
    }
}

} // namespace vantora
