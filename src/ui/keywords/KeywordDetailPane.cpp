#include "ui/keywords/KeywordDetailPane.h"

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
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/KeywordExplanation.h"
#include "plan/Packer.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/kit/FitGauge.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ScoreGauge.h"
#include "ui/kit/StatusLine.h"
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
    column->setSpacing(6);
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
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    const KeywordRow& shown = line->row;
    const UseIn group = keywordGroup(shown.placement);
    KitLabel* title = PlanBits::label(shown.text, 17, QFont::DemiBold, Palette::textPrimary(), true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    column->addWidget(new StatusLine(keywordDetailGroupTitle(group), keywordGroupSymbol(group),
                                     hueSolid(group == UseIn::weakFit ? Hue::neutral : Hue::accent)));
    const KeywordExplanation explanation = KeywordExplanation::sentences(shown);
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(new FitGauge(shown.composite, 70, true));
    fitRow->addStretch(1);
    column->addLayout(fitRow);
    for (const QString& sentence : {explanation.why, explanation.searcher, explanation.store,
                                    explanation.phrase, explanation.type}) {
        if (!sentence.isEmpty()) {
            column->addWidget(PlanBits::label(sentence, 12, QFont::Normal, hueColor(Hue::neutral), true));
        }
    }

    column->addWidget(new InspectorSection(
        QStringLiteral("How popular it is"), std::nullopt, nullptr,
        keywordDetailBlock({keywordDetailGauge(popularityGauge(line->popularity,
                                                               line->readingSuggestions, 120)),
                            PlanBits::label(keywordCellHelp(*line, KeywordColumn::popularity), 12,
                                            QFont::Normal, hueColor(Hue::neutral), true)})));
    column->addWidget(new InspectorSection(
        QStringLiteral("How hard it is to rank"), std::nullopt, nullptr,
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
    QList<QWidget*> words;
    for (const auto& [word, source] : Packer::wordSource(shown.text, live, m_app->displayName(storefront),
                                                         m_app->subtitle(storefront))) {
        words.append(PlanBits::label(word + QStringLiteral(" — ") + keywordDetailWordPlace(source),
                                     12, QFont::Normal, Palette::textPrimary(), true));
    }
    column->addWidget(new InspectorSection(QStringLiteral("Where its words go"), std::nullopt,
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
