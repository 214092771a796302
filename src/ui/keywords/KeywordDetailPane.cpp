/*
 * Shows the one selected search of a run as a scrolling column of sections, or an empty state when
 * none or several are selected. Changes in the selection, stores, rows, app or listings are
 * requested through a NextTurn object that leads to refresh, which gathers inputs, builds a
 * KeywordDetailContent and hands it to showContent. m_shown holds the content on screen; comparing
 * against it decides which sections are rebuilt. Each section sits in its own ContentSlot, filled
 * by a file-local builder function. Facts about the listed apps are requested only while the pane
 * is visible, and m_askedIds keeps the same list from being asked for again.
 */
#include "ui/keywords/KeywordDetailPane.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "analysis/RunRows.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/keywords/KeywordActions.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/domain/AppInfoRowView.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/ContentSlot.h"
#include "ui/domain/FitGauge.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/domain/WordChipKind.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/PlanBits.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// The band limits in this text are written out by hand and nothing here ties them to
// popularityGauge, which sets up the bar. A change to the bands has to be made in both places.
const QString keywordPanePopularityInfo = QStringLiteral(
    "Popularity is how often people search this, on Apple's scale of 5 to 100. Apple publishes "
    "the number only for its most popular searches, so Vantora works it out from Apple's own App "
    "Store search for every other one. Checked against Apple's own numbers, it lands within 10 "
    "points four times out of five. The bar's color is the band: green from 50, orange from 25, "
    "gray below. A search under 25 brings few people however well you rank for it.");

// As with the popularity text, these limits are plain words, separate from difficultyGauge and
// chanceGauge, and have to be kept in step with them by hand.
const QString keywordPaneDifficultyInfo = QStringLiteral(
    "Difficulty is how hard it is to rank for this search against the apps already there, from 0 "
    "to 100. Your chance is how likely your app is to reach the top results for it today; already "
    "ranking raises it. The bar's color is the band: difficulty is green below 40, orange to 74 "
    "and red from 75, and anything below 75 is worth trying; your chance is green from 60, orange "
    "from 30 and gray below.");

const QString keywordPaneWordsInfo = QStringLiteral(
    "Apple matches a search across the title, subtitle and keyword field together, so a word "
    "already in your listing is not repeated in the field. Tick a search in the list to put its "
    "missing words in the keyword field.");

// Shared by the popularity, difficulty and chance gauges so that their bars come out equally wide
// and can be compared by eye.
constexpr int keywordPaneGaugeWidth = 96;

// The pane's text roles: captions 11, body 13 and small status 12 pixels, on the kit's scale.
KitLabel* keywordPaneText(const QString& text, TextStyle style, DynamicColor colour,
                          bool wraps = true) {
    // The label is created without a parent. The caller has to add it to a layout, which then
    // gives it an owner.
    auto* label = new KitLabel(text, style, std::move(colour));
    label->setWordWrap(wraps);
    return label;
}

KitLabel* keywordPaneCaption(const QString& text) {
    // Captions name a gauge beside them and stay on one line, so wrapping is off.
    return keywordPaneText(text, TextStyle::footnote, Palette::textSecondary(), false);
}

KitLabel* keywordPaneSmallStatus(const QString& text) {
    return keywordPaneText(text, TextStyle::caption, Palette::textSecondary());
}

// A section's lines, 8 pixels apart, each as wide as the section so that text wraps and chips
// flow within it.
QWidget* keywordPaneFullStack(const QList<QWidget*>& parts) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (QWidget* part : parts) {
        // The layout already belongs to block, so adding a part makes block its parent, and
        // deleting the block deletes its parts too.
        column->addWidget(part);
    }
    return block;
}

// A sentence after its 12-pixel symbol, the symbol centred in a 16-pixel column and level with
// the sentence's first line.
QWidget* keywordPaneIconLine(const QString& symbol, const QString& sentence,
                             const DynamicColor& tint) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    KitLabel* text = keywordPaneText(sentence, TextStyle::body, Palette::textPrimary());
    auto* glyph = new SymbolGlyph(symbol, 12, tint);
    // The symbol only dresses the sentence, which is what a reader hears.
    hideFromAccessibility(*glyph);
    // The symbol's column is exactly one text line high and aligned to the top, so the symbol
    // stays beside the first line when the sentence wraps. With a line height of 18, a 12-pixel
    // symbol has 3 pixels above and below it.
    const int lineHeight = QFontMetrics(text->font()).height();
    auto* column = new QWidget;
    column->setFixedSize(16, lineHeight);
    auto* centre = new QHBoxLayout(column);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(glyph, 0, Qt::AlignCenter);
    row->addWidget(column, 0, Qt::AlignTop);
    // The stretch hands the remaining width to the sentence, which wraps within it while the
    // symbol column stays 16 pixels wide.
    row->addWidget(text, 1);
    line->setAccessibleName(sentence);
    return line;
}

QWidget* keywordPaneHeader(const KeywordDetailContent::Header& header) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);

    auto* title = new HeadingLabel(header.text, TextStyle::title);
    title->setWordWrap(true);
    title->setPixelFont(22, QFont::DemiBold);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(title);

    // Only a weak fit is shown in the quiet text colour; the other verdicts take the accent.
    // Symbol and words share the tint.
    const DynamicColor tint =
        header.useIn == UseIn::weakFit ? Palette::textSecondary() : hueColor(Hue::accent);
    const QString verdictText = keywordDetailVerdict(header.useIn);
    auto* verdict = new QWidget;
    auto* verdictRow = new QHBoxLayout(verdict);
    verdictRow->setContentsMargins(0, 0, 0, 0);
    verdictRow->setSpacing(6);
    auto* verdictSymbol = new SymbolGlyph(keywordGroupSymbol(header.useIn), 13, tint);
    hideFromAccessibility(*verdictSymbol);
    verdictRow->addWidget(verdictSymbol);
    KitLabel* verdictLabel = keywordPaneText(verdictText, TextStyle::body, tint, false);
    verdictLabel->setPixelFont(13, QFont::Medium);
    verdictRow->addWidget(verdictLabel);
    verdictRow->addStretch(1);
    // The symbol is hidden from accessibility, so the verdict's words are set as the name of the
    // whole line.
    verdict->setAccessibleName(verdictText);
    column->addWidget(verdict);

    auto* fit = new QHBoxLayout;
    fit->setSpacing(8);
    fit->addWidget(keywordPaneCaption(QStringLiteral("Fit")), 0, Qt::AlignVCenter);
    fit->addWidget(new FitGauge(header.composite, 130, true), 0, Qt::AlignVCenter);
    fit->addWidget(new Chip(ChipLook::badge(header.kindText, Palette::textSecondary(),
                                            hueWash(Hue::neutral))),
                   0, Qt::AlignVCenter);
    fit->addStretch(1);
    // The fit row was filled before it had a parent. Adding it to the column is what gives its
    // caption, gauge and chip to block.
    column->addLayout(fit);
    return block;
}

QWidget* keywordPaneWhy(const KeywordDetailContent::Why& why) {
    const DynamicColor& tint = hueSolid(Hue::accent);
    // The four sentences keep the order of the Why struct: searcher, store, phrase, type. This
    // section has no info text, hence nullopt.
    return new InspectorSection(
        QStringLiteral("Why"), std::nullopt, nullptr,
        keywordPaneFullStack({keywordPaneIconLine(QStringLiteral("person.fill"), why.searcher, tint),
                              keywordPaneIconLine(QStringLiteral("storefront"), why.store, tint),
                              keywordPaneIconLine(QStringLiteral("keyboard"), why.phrase, tint),
                              keywordPaneIconLine(QStringLiteral("tag"), why.type, tint)}));
}

QWidget* keywordPanePopularity(const KeywordDetailContent::Popularity& popularity) {
    QList<QWidget*> lines;
    // The estimate decides which form is drawn; the status sentence is read only without one, so
    // build needs to set just one of the two.
    if (popularity.estimate) {
        auto* estimate = new QWidget;
        auto* row = new QHBoxLayout(estimate);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(keywordPaneCaption(QStringLiteral("Estimate")), 0, Qt::AlignVCenter);
        row->addWidget(
            new ScoreGauge(popularityGauge(popularity.estimate, false, keywordPaneGaugeWidth)), 0,
            Qt::AlignVCenter);
        row->addStretch(1);
        lines = {estimate, keywordPaneText(QStringLiteral("From Apple's own App Store search."),
                                           TextStyle::body, Palette::textPrimary())};
    } else {
        lines = {keywordPaneText(popularity.status, TextStyle::body, Palette::textSecondary())};
    }
    return new InspectorSection(QStringLiteral("How popular it is"), keywordPanePopularityInfo,
                                nullptr, keywordPaneFullStack(lines));
}

QWidget* keywordPaneHardness(const KeywordDetailContent::Hardness& hardness) {
    QWidget* content = nullptr;
    if (hardness.difficulty) {
        content = new QWidget;
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        grid->addWidget(keywordPaneCaption(QStringLiteral("Difficulty")), 0, 0,
                        Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(new ScoreGauge(difficultyGauge(hardness.difficulty, false,
                                                       keywordPaneGaugeWidth)),
                        0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Chance is optional even when difficulty is known. Its row uses the same two grid columns
        // as the difficulty row, which lines up both captions and both bars.
        if (hardness.chance) {
            grid->addWidget(keywordPaneCaption(QStringLiteral("Your chance")), 1, 0,
                            Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(
                new ScoreGauge(chanceGauge(hardness.chance, false, keywordPaneGaugeWidth)), 1, 1,
                Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Column 2 holds nothing and takes the spare width, keeping captions and gauges together
        // on the left instead of spread across the section.
        grid->setColumnStretch(2, 1);
    } else {
        content = keywordPaneFullStack({keywordPaneSmallStatus(hardness.status)});
    }
    return new InspectorSection(QStringLiteral("How hard it is to rank"),
                                keywordPaneDifficultyInfo, nullptr, content);
}

QWidget* keywordPaneWords(const QList<KeywordDetailContent::WordGroup>& groups) {
    QList<QWidget*> lines;
    for (const KeywordDetailContent::WordGroup& group : groups) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(4, 4, chips);
        int chipHeight = 0;
        for (const QString& word : group.words) {
            // The chip's look follows coverage alone. Ignored and missing words therefore look the
            // same, and the caption beside them tells the two groups apart.
            auto* chip = new Chip(ChipLooks::word(word, WordChipKind::ofCoverage(group.coverage)));
            // The tallest size hint is collected now because the chips have not been laid out yet
            // and have no final height to read.
            chipHeight = std::max(chipHeight, chip->sizeHint().height());
            flow->addWidget(chip);
        }
        row->addWidget(chips, 0, Qt::AlignTop);
        KitLabel* caption = keywordPaneSmallStatus(group.caption);
        // Level with the text of the first line of chips.
        caption->setContentsMargins(
            0, std::max(0, (chipHeight - QFontMetrics(caption->font()).height()) / 2), 0, 0);
        row->addWidget(caption, 1, Qt::AlignTop);
        // Gives the line one spoken name, such as "photo editor, in the keyword field", rather
        // than separate chips without their meaning.
        line->setAccessibleName(group.words.join(u' ') + QStringLiteral(", ") + group.caption);
        lines.append(line);
    }
    return new InspectorSection(QStringLiteral("Where its words go"), keywordPaneWordsInfo,
                                nullptr, keywordPaneFullStack(lines));
}

QWidget* keywordPaneTop(const KeywordDetailContent::Top& top, ArtworkSource& artwork) {
    QList<QWidget*> rows;
    for (const AppInfoRowContent& app : top.apps) {
        rows.append(new AppInfoRowView(app, artwork));
    }
    // Covers the case where keywordDetailTop returned a bare title, so the section never appears
    // as a heading with nothing under it.
    if (rows.isEmpty()) {
        rows.append(keywordPaneSmallStatus(
            QStringLiteral("Top results were not fetched for this search.")));
    }
    return new InspectorSection(top.title, top.info, nullptr, keywordPaneFullStack(rows));
}

QWidget* keywordPaneOrigins(const QList<KeywordDetailContent::Origin>& origins) {
    QList<QWidget*> lines;
    for (const KeywordDetailContent::Origin& origin : origins) {
        // Origin lines take the secondary colour, unlike the accent used for the reasons under
        // Why. There is at least one, as keywordDetailOrigins adds a fallback.
        lines.append(keywordPaneIconLine(origin.icon, origin.text, Palette::textSecondary()));
    }
    return new InspectorSection(QStringLiteral("Where Vantora found it"), std::nullopt, nullptr,
                                keywordPaneFullStack(lines));
}

// Replaces a part only when its value changed, so an unchanged part keeps its widgets (and a
// selection in them) through every store change.
template <typename Value, typename Build>
void keywordPaneSwap(ContentSlot* slot, const Value* was, const Value& now, Build build) {
    // A null was means the slot is new and has no content yet, so the part is built without
    // comparing. Otherwise the builder runs only when the values differ.
    if (was == nullptr || !(*was == now)) {
        slot->setContent(build(now));
    }
}

} // namespace

// Members are initialised in the order the class declares them, not the order listed here. m_rows
// is made from m_run, so m_run has to be declared first; the run parameter has already been moved
// from by then.
KeywordDetailPane::KeywordDetailPane(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                     std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_rows(RunRows::of(m_run))
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    // The sources below all ask this object for a refresh instead of calling refresh themselves.
    // It is also the context object passed with each subscription.
    auto* later = new NextTurn(this, &KeywordDetailPane::refresh);
    // Of the window, the pane shows the selected search alone.
    m_context.window.onChangeOf(WindowModel::KeywordSelection, later, [later] { later->request(); });
    later->followStores(m_context.services.analysis());
    // The pane shows one row of the run and the app's live texts, read from the app or from
    // its listings: it follows those, and a tick elsewhere in the run changes one kept row
    // rather than having the run read again.
    connect(m_rows.get(), &Observable::changed, later, &NextTurn::request);
    connect(m_app.get(), &Observable::changed, later, &NextTurn::request);
    // The callback does not check which listing changed, so snapshots of other apps lead to a
    // refresh as well. That refresh ends at the equality check in showContent when nothing shown
    // here differs.
    m_context.services.store().mainContext().onChangeOf<ListingSnapshot>(
        later, [later] { later->request(); });
    // Called directly so that the pane has either a search or an empty state from the start,
    // without waiting for a first change.
    refresh();
}

std::optional<QUuid> KeywordDetailPane::shownId() const {
    return m_shown ? std::optional(m_shown->id) : std::nullopt;
}

void KeywordDetailPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A refresh that ran while the pane was hidden updated the content but asked for no facts. By
    // the time of this event isVisible() is true, so the request can go out now.
    requestAppFacts();
}

void KeywordDetailPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Coming back on screen asks again, as the ids' facts may have been dropped meanwhile.
    m_askedIds.reset();
}

void KeywordDetailPane::refresh() {
    logRefresh(*this);
    // Only the searches of this run count: a selection carried over from another is none here.
    // The rows are shared with the table beside.
    const QSet<QUuid> chosen = m_context.window.keywordSelection();
    // With nothing chosen the rows are not fetched at all, which spares the work when the pane has
    // only an empty state to show.
    const QList<KeywordRow> rows = chosen.isEmpty() ? QList<KeywordRow>() : m_rows->rows();
    const QSet<QUuid> selection = KeywordActions::targetsIn(rows, chosen);
    const KeywordRow* row = nullptr;
    if (selection.size() == 1) {
        for (const KeywordRow& candidate : rows) {
            if (candidate.id == *selection.cbegin()) {
                // Points into the local rows list, which is const and outlives the use of row in
                // this function. KeywordDetailInputs keeps its own copy, so nothing holds the
                // pointer afterwards.
                row = &candidate;
            }
        }
    }
    // Reached for no selection, for several, and for ids that belong to another run, since
    // targetsIn has already narrowed the selection to these rows.
    if (row == nullptr) {
        if (selection.size() > 1) {
            // The count is part of the title, and showEmpty compares titles; going from 2 to 3
            // selected searches therefore redraws the message.
            showEmpty(QString::number(selection.size()) + QStringLiteral(" Searches Selected"),
                      QStringLiteral("Press Space to tick or untick them together, or "
                                     "right-click for more."),
                      QStringLiteral("checklist"));
        } else {
            showEmpty(QStringLiteral("No Search Selected"),
                      QStringLiteral("Select one to see why it landed in its group and which "
                                     "apps you would compete with for it."),
                      QStringLiteral("text.magnifyingglass"));
        }
        return;
    }
    AnalysisSession& session = m_context.services.analysis();
    const KeywordStores stores{session.ranks(), session.searchTops(), session.popularity(),
                               session.appInfo()};
    KeywordDetailInputs inputs = KeywordDetailInputs::gather(*row, rows, *m_run, *m_app, stores);
    // Comes after gather, because title() depends on the names gathered there. Setting packed here
    // makes build use the result from m_field, which lives as long as the pane, rather than pack
    // with a temporary memo.
    inputs.packed = m_field.of(inputs.rows, inputs.title(), inputs.subtitle);
    showContent(KeywordDetailContent::build(inputs));
    // Has to follow showContent, as it reads the ids from m_shown. It runs even when the content
    // was unchanged and returns early if that list was already asked for.
    requestAppFacts();
}

void KeywordDetailPane::showEmpty(const QString& title, const QString& message,
                                  const QString& symbol) {
    // Only the title is compared, so two empty states with different messages or symbols need
    // different titles or the second will not appear.
    if (!m_shown && m_emptyTitle == title) {
        return;
    }
    // The state is reset together with the column: m_parts holds plain pointers to slots inside
    // the layout being cleared, and a reset m_askedIds lets the next search ask for its facts
    // afresh.
    m_shown.reset();
    m_askedIds.reset();
    m_parts = {};
    m_emptyTitle = title;
    clearLayout(m_column);
    m_column->addWidget(new InspectorEmptyState(title, message, symbol));
}

void KeywordDetailPane::showContent(const KeywordDetailContent& content) {
    if (m_shown && *m_shown == content) {
        return;
    }
    // Has to be worked out before m_shown is reset below. The row's id, not its text, decides
    // whether this is still the same search.
    const bool sameSearch = m_shown && m_shown->id == content.id;
    if (!sameSearch) {
        // A new search starts at the top with a column of its own.
        m_shown.reset();
        m_emptyTitle.clear();
        clearLayout(m_column);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The body takes the width of the viewport, so sentences wrap to the pane; this goes with
        // the horizontal scroll bar being switched off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(20, 18, 20, 24);
        column->setSpacing(0);
        m_parts = {};
        // The order of this list is the order of the sections on screen. The slots start out empty
        // and are filled by the swaps below.
        for (ContentSlot** part : {&m_parts.header, &m_parts.why, &m_parts.popularity,
                                   &m_parts.hardness, &m_parts.words, &m_parts.top,
                                   &m_parts.origins}) {
            *part = new ContentSlot;
            column->addWidget(*part);
        }
        // Takes up leftover height so that a short set of sections stays at the top rather than
        // spreading out.
        column->addStretch(1);
        scroll->setWidget(body);
        m_column->addWidget(scroll);
    }
    // Null for a new search, which makes every swap below build its part. For the same search it
    // points into m_shown, so m_shown must not change until the last swap is done.
    const KeywordDetailContent* was = sameSearch ? &*m_shown : nullptr;
    keywordPaneSwap(m_parts.header, was ? &was->header : nullptr, content.header,
                    keywordPaneHeader);
    keywordPaneSwap(m_parts.why, was ? &was->why : nullptr, content.why, keywordPaneWhy);
    keywordPaneSwap(m_parts.popularity, was ? &was->popularity : nullptr, content.popularity,
                    keywordPanePopularity);
    keywordPaneSwap(m_parts.hardness, was ? &was->hardness : nullptr, content.hardness,
                    keywordPaneHardness);
    keywordPaneSwap(m_parts.words, was ? &was->wordGroups : nullptr, content.wordGroups,
                    keywordPaneWords);
    ArtworkSource& artwork = m_context.services.artwork();
    // The swap calls a builder with the value alone, so a lambda supplies the artwork source that
    // the app rows also need.
    keywordPaneSwap(m_parts.top, was ? &was->top : nullptr, content.top,
                    [&artwork](const KeywordDetailContent::Top& top) {
                        return keywordPaneTop(top, artwork);
                    });
    keywordPaneSwap(m_parts.origins, was ? &was->origins : nullptr, content.origins,
                    keywordPaneOrigins);
    // Stored last, because was still refers to the previous content during the swaps.
    m_shown = content;
}

void KeywordDetailPane::requestAppFacts() {
    // An unset m_askedIds equals no list, not even an empty one, so the first call after a reset
    // always gets past this check when a search is shown and the pane is visible.
    if (!m_shown || !isVisible() || m_askedIds == m_shown->topAppIDs) {
        return;
    }
    // Noted before the request goes out, so a refresh that the request might set off finds the ids
    // already asked for and does not repeat it. An empty list is noted too but not requested.
    m_askedIds = m_shown->topAppIDs;
    if (!m_askedIds->isEmpty()) {
        m_context.services.analysis().appInfo().request(*m_askedIds, m_run->storefront());
    }
}

} // namespace vantora
