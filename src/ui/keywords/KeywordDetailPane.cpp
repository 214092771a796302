#include "ui/keywords/KeywordDetailPane.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"
#include "model/AnalysisRun.h"
#include "model/Judgment.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/Coverage.h"
#include "plan/KeywordExplanation.h"
#include "plan/Packer.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/FitGauge.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ScoreGauge.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/plan/NextTurn.h"
#include "ui/plan/PlanBits.h"

namespace vantora {

namespace {

QString keywordDetailGroupTitle(UseIn group) {
    switch (group) {
    case UseIn::title:
        return QStringLiteral("Use in the title or subtitle");
    case UseIn::keywordField:
        return QStringLiteral("Use in the keyword field");
    case UseIn::consider:
        return QStringLiteral("Worth considering");
    case UseIn::weakFit:
        return QStringLiteral("Weak fit");
    }
    return {};
}

QString keywordDetailKindText(const QString& kind) {
    switch (keywordKindIndex(kind)) {
    case 0:
        return QStringLiteral("Brand");
    case 1:
        return QStringLiteral("Category");
    case 2:
        return QStringLiteral("Need");
    case 3:
        return QStringLiteral("Occasion");
    default:
        return QStringLiteral("Off-topic");
    }
}

Coverage keywordDetailWordCoverage(Packer::WordSource source) {
    switch (source) {
    case Packer::WordSource::title:
        return Coverage::title;
    case Packer::WordSource::subtitle:
        return Coverage::subtitle;
    case Packer::WordSource::keywordField:
        return Coverage::keywordField;
    case Packer::WordSource::ignored:
    case Packer::WordSource::missing:
        break;
    }
    return Coverage::none;
}

// A sentence after its symbol, the symbol in a narrow column of its own.
QWidget* keywordDetailIconLine(const QString& symbol, const QString& sentence,
                               const DynamicColor& tint) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* glyph = new SymbolGlyph(symbol, 12, tint);
    glyph->setFixedWidth(16);
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(PlanBits::label(sentence, 13, QFont::Normal, Palette::textPrimary(), true), 1);
    return line;
}

QString keywordDetailWordPlace(Packer::WordSource source) {
    switch (source) {
    case Packer::WordSource::title:
        return QStringLiteral("already in your title");
    case Packer::WordSource::subtitle:
        return QStringLiteral("already in your subtitle");
    case Packer::WordSource::keywordField:
        return QStringLiteral("in the keyword field");
    case Packer::WordSource::ignored:
        return QStringLiteral("ignored by Apple, no characters spent");
    case Packer::WordSource::missing:
        return QStringLiteral("not covered yet");
    }
    return {};
}

QWidget* keywordDetailBlock(const QList<QWidget*>& parts) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (QWidget* part : parts) {
        column->addWidget(part);
    }
    return block;
}

QWidget* keywordDetailGauge(const ScoreGaugeSpec& spec) {
    auto* gauge = new ScoreGauge(spec);
    return gauge;
}

} // namespace

KeywordDetailPane::KeywordDetailPane(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                     std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    auto* later = new NextTurn([this] { refresh(); }, this);
    later->follow(m_context.window);
    later->followStores(m_context.services.analysis());
    connect(&m_context.services.store().mainContext(), &ModelContext::changed, later,
            &NextTurn::request);
    refresh();
}

void KeywordDetailPane::refresh() {
    const QSet<QUuid> selection = m_context.window.keywordSelection();
    const QList<KeywordRow> rows = KeywordRow::rows(*m_run);
    std::optional<KeywordRow> row;
    if (selection.size() == 1) {
        for (const KeywordRow& candidate : rows) {
            if (candidate.id == *selection.cbegin()) {
                row = candidate;
            }
        }
    }
    AnalysisSession& session = m_context.services.analysis();
    std::optional<KeywordLine> line;
    if (row) {
        line = KeywordLine::build(*row, m_app->appId(), m_run->storefront(),
                                  {session.ranks(), session.searchTops(), session.popularity(),
                                   session.appInfo()});
    }
    // One key for everything shown, so an unchanged pane is left alone.
    QString key = QString::number(selection.size());
    if (line) {
        key += u'|' + keywordCellSpoken(*line, KeywordColumn::search) + u'|' +
               keywordCellSpoken(*line, KeywordColumn::popularity) + u'|' +
               keywordCellSpoken(*line, KeywordColumn::difficulty) + u'|' +
               keywordCellSpoken(*line, KeywordColumn::chance) + u'|' +
               keywordCellSpoken(*line, KeywordColumn::rank) + u'|' +
               keywordCellSpoken(*line, KeywordColumn::top5) + u'|' +
               QString::number(line->row.composite) + u'|' + line->row.placement +
               (line->readingSuggestions ? QStringLiteral("r") : QString()) +
               (line->lookingUpTop ? QStringLiteral("l") : QString()) +
               m_app->subtitle(m_run->storefront()) + m_app->displayName(m_run->storefront());
    }
    if (key == m_shownKey) {
        return;
    }
    m_shownKey = key;
    m_shownId = row ? std::optional(row->id) : std::nullopt;
    PlanBits::clear(m_column);

    if (!line) {
        if (selection.size() > 1) {
            m_column->addWidget(new InspectorEmptyState(
                QStringLiteral("%1 Searches Selected").arg(selection.size()),
                QStringLiteral("Press Space to tick or untick them together, or right-click for "
                               "more."),
                QStringLiteral("checklist")));
        } else {
            m_column->addWidget(new InspectorEmptyState(
                QStringLiteral("No Search Selected"),
                QStringLiteral("Select one to see why it landed in its group and which apps you "
                               "would compete with for it."),
                QStringLiteral("text.magnifyingglass")));
        }
        return;
    }

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 24);
    column->setSpacing(0);

    const KeywordRow& shown = line->row;
    const UseIn group = keywordGroup(shown.placement);
    KitLabel* title = PlanBits::label(shown.text, 22, QFont::DemiBold, Palette::textPrimary(), true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(new StatusLine(keywordDetailGroupTitle(group), keywordGroupSymbol(group),
                                     group == UseIn::weakFit ? Palette::textSecondary()
                                                             : hueColor(Hue::accent)));
    column->addSpacing(8);
    const KeywordExplanation explanation = KeywordExplanation::sentences(shown);
    auto* fitRow = new QHBoxLayout;
    fitRow->setSpacing(8);
    fitRow->addWidget(PlanBits::label(QStringLiteral("Fit"), 12, QFont::Normal, Palette::textSecondary()));
    fitRow->addWidget(new FitGauge(shown.composite, 130, true));
    fitRow->addWidget(new Chip(ChipLook::badge(keywordDetailKindText(shown.kind),
                                               Palette::textSecondary(), hueWash(Hue::neutral))));
    fitRow->addStretch(1);
    column->addLayout(fitRow);
    column->addSpacing(16);
    QList<QWidget*> why;
    const QList<std::pair<QString, QString>> sentences{
        {QStringLiteral("person.fill"), explanation.searcher},
        {QStringLiteral("storefront"), explanation.store},
        {QStringLiteral("keyboard"), explanation.phrase},
        {QStringLiteral("tag"), explanation.type},
    };
    for (const auto& [symbol, sentence] : sentences) {
        why.append(keywordDetailIconLine(symbol, sentence, hueSolid(Hue::accent)));
    }
    column->addWidget(new InspectorSection(QStringLiteral("Why"), std::nullopt, nullptr,
                                           keywordDetailBlock(why)));

    column->addWidget(new InspectorSection(
        QStringLiteral("How popular it is"),
        QStringLiteral("Popularity is how often people search this, on Apple's scale of 5 to 100. "
                       "Apple publishes the number only for its most popular searches, so Vantora "
                       "works it out from Apple's own App Store search for every other one. "
                       "Checked against Apple's own numbers, it lands within 10 points four times "
                       "out of five. The bar's color is the band: green from 50, orange from 25, "
                       "gray below. A search under 25 brings few people however well you rank for "
                       "it."),
        nullptr,
        keywordDetailBlock({keywordDetailGauge(popularityGauge(line->popularity,
                                                               line->readingSuggestions, 120)),
                            PlanBits::label(keywordCellHelp(*line, KeywordColumn::popularity), 12,
                                            QFont::Normal, hueColor(Hue::neutral), true)})));
    column->addWidget(new InspectorSection(
        QStringLiteral("How hard it is to rank"),
        QStringLiteral("Difficulty is how hard it is to rank for this search against the apps "
                       "already there, from 0 to 100. Your chance is how likely your app is to "
                       "reach the top results for it today; already ranking raises it. The bar's "
                       "color is the band: difficulty is green below 40, orange to 74 and red from "
                       "75, and anything below 75 is worth trying; your chance is green from 60, "
                       "orange from 30 and gray below."),
        nullptr,
        keywordDetailBlock(
            {keywordDetailGauge(difficultyGauge(line->difficulty, line->lookingUpTop, 120)),
             keywordDetailGauge(chanceGauge(line->chance, line->lookingUpTop, 120)),
             PlanBits::label(keywordCellHelp(*line, KeywordColumn::rank), 12, QFont::Normal,
                             hueColor(Hue::neutral), true)})));

    const QString storefront = m_run->storefront();
    Packer::Result live;
    if (const auto snapshot = m_app->liveSnapshot(storefront)) {
        live.words = Packer::tokenize(snapshot->keywords());
    }
    // One line per place the words take, in the listing's order, each word as a chip.
    const QList<std::pair<QString, Packer::WordSource>> placed = Packer::wordSource(
        shown.text, live, m_app->displayName(storefront), m_app->subtitle(storefront));
    QList<QWidget*> words;
    for (const Packer::WordSource source :
         {Packer::WordSource::title, Packer::WordSource::subtitle, Packer::WordSource::keywordField,
          Packer::WordSource::ignored, Packer::WordSource::missing}) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(4, 4, chips);
        for (const auto& [word, wordSource] : placed) {
            if (wordSource == source) {
                flow->addWidget(new Chip(ChipLook::word(
                    word, WordChipKind::ofCoverage(keywordDetailWordCoverage(source)))));
            }
        }
        if (flow->count() == 0) {
            delete chips;
            continue;
        }
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(chips);
        row->addWidget(PlanBits::label(keywordDetailWordPlace(source), 12, QFont::Normal,
                                       Palette::textSecondary()),
                       1);
        words.append(line);
    }
    column->addWidget(new InspectorSection(
        QStringLiteral("Where its words go"),
        QStringLiteral("Apple matches a search across the title, subtitle and keyword field "
                       "together, so a word already in your listing is not repeated in the field. "
                       "Tick a search in the list to put its missing words in the keyword field."),
        nullptr, keywordDetailBlock(words)));

    QList<QWidget*> apps;
    if (line->topApps.isEmpty()) {
        apps.append(PlanBits::label(QStringLiteral("Top results were not fetched for this search."),
                                    12, QFont::Normal, hueColor(Hue::neutral), true));
    }
    for (qsizetype index = 0; index < line->topApps.size(); ++index) {
        const KeywordTopApp& app = line->topApps[index];
        apps.append(PlanBits::label(QStringLiteral("%1. ").arg(index + 1) + app.name, 12,
                                    app.id == m_app->appId() ? QFont::DemiBold : QFont::Normal,
                                    Palette::textPrimary(), true));
    }
    column->addWidget(new InspectorSection(
        QStringLiteral("Who ranks for it in ") + storefrontForCode(storefront).storefrontNameInSentence(),
        std::nullopt, nullptr, keywordDetailBlock(apps)));

    QList<QWidget*> origins;
    for (const QString& origin : shown.origins) {
        origins.append(PlanBits::label(origin, 12, QFont::Normal, Palette::textPrimary(), true));
    }
    if (origins.isEmpty()) {
        origins.append(PlanBits::label(shown.source, 12, QFont::Normal, Palette::textPrimary(), true));
    }
    column->addWidget(new InspectorSection(QStringLiteral("Where Vantora found it"), std::nullopt,
                                           nullptr, keywordDetailBlock(origins)));
    column->addStretch(1);
    scroll->setWidget(content);
    m_column->addWidget(scroll);
}

} // namespace vantora
