#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Graphemes.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FittingLabel.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/NoResultsTitle.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ProgressChecklist.h"

namespace vantora {
namespace {

// Whether a label shows its whole text inside its parent: it lies within the parent's width and
// is as tall as its wrapped lines need.
void expectWholeWithin(const QLabel& label, const QWidget& frame) {
    const QRect shown(label.mapTo(&frame, QPoint(0, 0)), label.size());
    EXPECT_GE(shown.left(), 0) << label.text().toStdString();
    EXPECT_LE(shown.right(), frame.width() - 1) << label.text().toStdString();
    if (label.wordWrap()) {
        EXPECT_GE(label.height(), label.heightForWidth(label.width()))
            << label.text().toStdString();
    }
}

// An inspector is 300 wide at its narrowest: its empty state wraps inside that width.
TEST(CutTextTest, AnInspectorsEmptyStateWrapsWithinTheColumn) {
    for (const int width : {300, 360, 560}) {
        InspectorEmptyState state(
            QStringLiteral("No Search Selected"),
            QStringLiteral("Select a search to see why it was judged as it was, its group and "
                           "where your app and its competitors rank for it."),
            QStringLiteral("magnifyingglass"));
        state.resize(width, 640);
        state.show();
        QWidget* content = state.widget();
        EXPECT_LE(content->width(), state.viewport()->width()) << width;
        const QList<QLabel*> labels = content->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        for (QLabel* label : labels) {
            expectWholeWithin(*label, *state.viewport());
        }
        if (width == 300) {
            test::saveShots(state, QStringLiteral("kit-inspector-empty-300"));
        }
    }
}

// A line of outside text too long for its place ends in an ellipsis and keeps the whole text
// in its tooltip; one that fits shows whole, with no tooltip.
// A short filter is quoted whole; a long one is cut with "…" to a line of the heading, never
// inside a character of several code points.
TEST(CutTextTest, ANoResultsTitleQuotesALongFilterCutShort) {
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QFontMetrics heading(textStyleFont(TextStyle::headline));
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("habit"), true},
        {QStringLiteral("habit tracker & streaks"), true},
        {QString(10'000, QLatin1Char('x')), false},
        {QString(40, QLatin1Char('W')), false},
        {family.repeated(200), false},
        {QStringLiteral("عادة ").repeated(2'000), false},
    };
    const QString before = QStringLiteral("No Results for “");
    for (const auto& [filter, whole] : cases) {
        SCOPED_TRACE(filter.left(20).toStdString());
        const QString title = noResultsTitle(filter);
        ASSERT_TRUE(title.startsWith(before));
        ASSERT_TRUE(title.endsWith(QStringLiteral("”")));
        const QString quoted = title.mid(before.size()).chopped(1);
        if (whole) {
            EXPECT_EQ(quoted, filter);
            continue;
        }
        ASSERT_TRUE(quoted.endsWith(QStringLiteral("…")));
        const QString kept = quoted.chopped(1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(filter.startsWith(kept));
        EXPECT_TRUE(Graphemes::isBoundary(filter, kept.size()));
        EXPECT_LE(heading.horizontalAdvance(quoted), noResultsQuotedWidth);
    }
}

TEST(CutTextTest, ALongLineEndsInAnEllipsisWithTheWholeTextInItsTooltip) {
    ElidedLabel title(TextStyle::body, Palette::textPrimary());
    const QString name = QStringLiteral("Sleep Sounds: White Noise Machine & Rain for Babies");
    title.setFullText(name);
    title.resize(140, 20);
    title.show();
    EXPECT_TRUE(title.text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(test::shownToolTip(title.toolTip()), name);
    title.resize(title.sizeHint().width() + 10, 20);
    EXPECT_EQ(title.text(), name);
    EXPECT_TRUE(title.toolTip().isEmpty());
}

// The one-line label measures its text once and remembers its cut, and each change of text,
// font or width is measured anew: two labels of one text in different fonts ask for their own
// widths, and every step shows what a fresh measure of it would.
TEST(CutTextTest, AnElidedLineFollowsEachChangeOfTextFontAndWidth) {
    struct Step {
        QString text;
        int pixelSize;
        int width;
    };
    const QString flag = QStringLiteral("\U0001F1EC\U0001F1E7 United Kingdom · Orrin Labs");
    const QString name = QStringLiteral("Sleep Sounds: White Noise Machine & Rain for Babies");
    const Step steps[] = {{flag, 13, 400}, {flag, 13, 90}, {flag, 13, 90},  {flag, 20, 90},
                          {flag, 20, 400}, {name, 20, 400}, {name, 20, 120}, {name, 11, 120},
                          {flag, 11, 120}, {flag, 11, 60}};
    ElidedLabel line(TextStyle::body, Palette::textPrimary());
    ElidedLabel beside(TextStyle::body, Palette::textPrimary());
    line.show();
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.text.toStdString() << " " << step.pixelSize << "px "
                                        << step.width);
        line.setPixelFont(step.pixelSize, QFont::Normal);
        line.setContentsMargins(0, step.pixelSize % 3, 0, 0);
        line.setFullText(step.text);
        line.resize(step.width, 30);
        const QFontMetricsF metrics(line.font());
        EXPECT_EQ(line.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(step.text))) + 1);
        // As tall as a plain label of the line shown, in the same font and space.
        KitLabel plain(line.text(), TextStyle::body, Palette::textPrimary());
        plain.setFont(line.font());
        plain.setContentsMargins(line.contentsMargins());
        EXPECT_EQ(line.sizeHint().height(), plain.sizeHint().height());
        EXPECT_EQ(line.minimumSizeHint().height(), plain.minimumSizeHint().height());
        EXPECT_EQ(line.text(), metrics.elidedText(step.text, Qt::ElideRight, step.width));
        EXPECT_EQ(line.fullText(), step.text);
        EXPECT_EQ(line.toolTip().isEmpty(), line.text() == step.text);

        // Another label of the same text in another font is measured in its own.
        beside.setPixelFont(step.pixelSize + 7, QFont::Normal);
        beside.setFullText(step.text);
        EXPECT_EQ(beside.sizeHint().width(),
                  int(std::ceil(QFontMetricsF(beside.font()).horizontalAdvance(step.text))) + 1);
    }
}

// A label cut to its lines can be a heading too: assistive technology hears the role and the
// whole text, not the lines shown, and hears it as a plain label again once it is no longer one,
// even after it was asked.
TEST(CutTextTest, ALabelCutToItsLinesCanBeAHeadingReadWhole) {
    const QString name = QStringLiteral(
        "Sleep Sounds: White Noise Machine & Rain for Babies, Toddlers and Grown-ups Alike");
    LineLimitedLabel title(name, 2, TextStyle::largeTitle, Palette::textPrimary());
    title.setHeading(true);
    title.setTextInteractionFlags(Qt::TextSelectableByMouse);
    title.resize(220, 90);
    title.show();
    ASSERT_TRUE(title.text().endsWith(QStringLiteral("…")));
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&title);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Heading);
    EXPECT_EQ(told->text(QAccessible::Name), name);
    title.setHeading(false);
    told = QAccessible::queryAccessibleInterface(&title);
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->role(), QAccessible::Heading);
    title.setHeading(true);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&title)->role(), QAccessible::Heading);
}

// A label cut to its lines asks for its whole text on one line, whatever it was asked before:
// a longer text, another font and a shorter text each give their own width.
TEST(CutTextTest, ALabelCutToItsLinesAsksForItsWholeTextOnOneLine) {
    struct Step {
        QString text;
        int pixelSize;
    };
    const QString finding = QStringLiteral("Keyword field has 101 characters; the limit is 100.");
    const Step steps[] = {
        {finding, 13},
        {finding, 13},
        {finding + QStringLiteral(" rain,sleep,noise"), 13},
        {finding + QStringLiteral(" rain,sleep,noise"), 20},
        {QStringLiteral("Tide"), 20},
    };
    LineLimitedLabel label(QString(), 3, TextStyle::body, Palette::textPrimary());
    for (const Step& step : steps) {
        label.setFullText(step.text);
        label.setFont(pixelFont(label.font(), step.pixelSize, QFont::Normal));
        const QMargins margins = label.contentsMargins();
        EXPECT_EQ(label.sizeHint().width(), QFontMetrics(label.font()).horizontalAdvance(step.text) +
                                                margins.left() + margins.right() + 1)
            << step.text.toStdString() << " at " << step.pixelSize << " px";
    }
}

// Values never elide: a figure shrinks, and the card does not get narrower than the figure at
// its smallest size.
TEST(CutTextTest, ValuesShrinkButAreNeverCut) {
    FittingLabel figure(QStringLiteral("★ 4.7"), TextStyle::numeralLarge, Palette::textPrimary(),
                        0.75);
    figure.setKeptWhole(true);
    figure.show();
    figure.resize(10, 40);
    EXPECT_EQ(figure.text(), QStringLiteral("★ 4.7"));
    EXPECT_GT(figure.minimumSizeHint().width(), 20);

    for (const auto& value : {MetricValue::plain(QStringLiteral("★ 4.7")),
                              MetricValue::plain(QStringLiteral("Free")),
                              MetricValue::change(QStringLiteral("12"), QStringLiteral("3"))}) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* card = new MetricCard({QStringLiteral("Rating"), value, std::nullopt, std::nullopt,
                                     std::nullopt, MetricCard::Style::tile});
        layout->addWidget(card);
        row.resize(40, 200);
        row.show();
        for (FittingLabel* shown : card->findChildren<FittingLabel*>()) {
            EXPECT_EQ(shown->text(), shown->fullText());
            EXPECT_GE(shown->width(), shown->minimumSizeHint().width())
                << shown->fullText().toStdString();
        }
    }
}

// Centred in a pane narrower or wider than the card, a progress card's heading, message and
// step labels wrap inside it and show every word.
TEST(CutTextTest, AProgressCardShowsItsWholeHeadingAndSteps) {
    using Step = ProgressChecklist::Step;
    for (const int width : {420, 980}) {
        QWidget pane;
        auto* column = new QVBoxLayout(&pane);
        column->setContentsMargins(40, 40, 40, 40);
        auto* card = new ProgressChecklist(
            {QStringLiteral("Exploring “sleep sounds for babies and toddlers” in the United States"),
             QStringLiteral("Finding the searches around the seed, then checking who ranks for "
                            "each of them"),
             {{1, QStringLiteral("Finding searches related to the seed in the store's suggestions"),
               Step::State::done},
              {2, QStringLiteral("Checking which apps rank for each search, about 15 a minute"),
               Step::State::current},
              {3, QStringLiteral("Scoring popularity and difficulty"), Step::State::upcoming}},
             2, 12, false, QStringLiteral("About a minute.")});
        column->addWidget(card, 0, Qt::AlignHCenter);
        pane.resize(width, 700);
        pane.show();
        EXPECT_LE(card->geometry().right(), pane.width() - 1);
        for (QLabel* label : card->findChildren<QLabel*>()) {
            if (label->isVisible() && label->wordWrap()) {
                expectWholeWithin(*label, *card);
            }
        }
        test::saveShots(pane, QStringLiteral("kit-progress-card-%1").arg(width));
    }
}

} // namespace
} // namespace vantora
