/*
 * Builds the inspector's content in the constructor from one search, the exploration's results and
 * what the analysis stores hold at that moment. Without a search it shows an empty state and
 * stops; with one, buildDetail stacks a title, a verdict and the sections. Store answers are
 * optional, so the builders choose between a gauge and a line of text saying how far the lookup
 * has come. buildPlaces and buildTopApps dereference data that buildDetail checks first, so they
 * must stay behind those checks. After building, the constructor requests info for the top apps.
 */
#include "ui/explore/ExploreDetailPane.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoRow.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "model/Exploration.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "ui/explore/ExplorationPage.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/domain/AppInfoRowView.h"
#include "ui/domain/PublishHistoryTexts.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/ShortDayText.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/domain/RankPosition.h"
#include "ui/domain/AppWatchToggle.h"

namespace vantora {

namespace {

// Adding a row to the layout makes the column its parent, so the rows are owned by the returned
// widget and callers don't delete them.
QWidget* exploreDetailColumn(QList<QWidget*> rows) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* row : rows) {
        layout->addWidget(row);
    }
    return column;
}

KitLabel* exploreDetailText(const QString& text, TextStyle style, DynamicColor colour) {
    auto* label = new KitLabel(text, style, colour);
    // Wrapping lets a long search or sentence grow downwards instead of widening the inspector.
    label->setWordWrap(true);
    return label;
}

QWidget* exploreDetailGaugeRow(const QString& caption, ScoreGaugeSpec spec) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new KitLabel(caption, TextStyle::footnote, Palette::textSecondary()));
    line->addWidget(new ScoreGauge(spec));
    // The stretch takes the spare width, which keeps the caption and the gauge together at the
    // left.
    line->addStretch(1);
    return row;
}

// An empty place means the app was not found among the results read, and the row says so in words.
// A place of 7 is shown by RankPosition and spoken as "#7" after the app's name.
QWidget* exploreDetailPlaceRow(const QString& name, bool isOwn, std::optional<qint64> place) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new KitLabel(name, TextStyle::body, isOwn ? hueColor(Hue::accent) : Palette::textPrimary()));
    line->addStretch(1);
    if (place) {
        line->addWidget(new RankPosition(place, true, 0));
    } else {
        line->addWidget(new KitLabel(QStringLiteral("Not in the first 200"), TextStyle::caption,
                                     Palette::textSecondary()));
    }
    const QString where = place ? QStringLiteral("#") + QString::number(*place)
                                : QStringLiteral("Not in the first 200");
    // The name and the place are separate widgets, so the row carries one accessible name that
    // joins them, such as "Name, #7".
    row->setAccessibleName(name + QStringLiteral(", ") + where);
    return row;
}

} // namespace

ExploreDetailPane::ExploreDetailPane(ScreenContext context, std::optional<ExploreResults::Search> search,
                                     int selectionCount, std::shared_ptr<Exploration> exploration,
                                     ExploreResults results, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_search(std::move(search))
    , m_exploration(std::move(exploration))
    , m_results(std::move(results)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!m_search) {
        // A missing search can mean nothing selected or several selected, and only the count tells
        // these apart. A count of 3 gives "3 Searches Selected".
        if (selectionCount < 2) {
            outer->addWidget(new InspectorEmptyState(
                QStringLiteral("No Search Selected"),
                QStringLiteral("Select one to see how popular it is, how hard it is to rank for, and "
                               "who ranks for it."),
                QStringLiteral("text.magnifyingglass")));
        } else {
            outer->addWidget(new InspectorEmptyState(
                QString::number(selectionCount) + QStringLiteral(" Searches Selected"),
                QStringLiteral("Press Space to keep them or stop keeping them together, or "
                               "right-click for more."),
                QStringLiteral("checklist")));
        }
        // Leaving here matters: everything below dereferences m_search and m_exploration, and this
        // path needs neither.
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so the wrapped labels reflow and the pane scrolls
    // vertically when the sections are taller than it.
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildDetail());
    outer->addWidget(scroll);
    // The rows are already built by now from whatever info the store had. The ids may be empty,
    // when no top list is known for the search.
    m_context.services.analysis().appInfo().request(topAppIds(), m_exploration->storefront());
}

QStringList ExploreDetailPane::topAppIds() const {
    QStringList ids;
    // This is public and can be called on a pane showing an empty state, so the search is checked
    // before the exploration is touched.
    if (!m_search) {
        return ids;
    }
    const auto top = m_context.services.analysis().searchTops().top(m_exploration->storefront(), m_search->text);
    if (top) {
        for (const SearchTop::Entry& entry : top->entries) {
            ids << entry.id;
        }
    }
    return ids;
}

// The choice of app is left to ExplorationPage, so the pane holds no rule of its own for which app
// is compared. An empty result leaves the second row out of buildPlaces.
std::optional<QString> ExploreDetailPane::ownAppId() const {
    return ExplorationPage::comparedAppId(m_results, m_context.window);
}

QWidget* ExploreDetailPane::buildDetail() {
    const QString storefront = m_exploration->storefront();
    SearchTopStore& tops = m_context.services.analysis().searchTops();
    PopularityStore& popularity = m_context.services.analysis().popularity();
    const auto top = tops.top(storefront, m_search->text);
    const auto evidence = popularity.signalsFor(storefront, m_search->text);
    // An estimate needs the popularity evidence. The top list is passed along as an optional, so
    // an estimate is still made when that list is absent.
    const std::optional<int> estimate =
        evidence ? std::optional(estimatePopularity(*evidence, top, storefront)) : std::nullopt;
    const auto difficulty = storeDifficulty(tops, storefront, m_search->text);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 18, 20, 24);
    // Spacing is zero because the gaps around the title and the verdict are added by hand below.
    column->setSpacing(0);
    auto* title = exploreDetailText(m_search->text, TextStyle::title, Palette::textPrimary());
    title->setPixelFont(22, QFont::DemiBold);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    column->addSpacing(8);
    // Both scores may still be missing here; the verdict takes them as optionals and supplies text
    // and a symbol either way.
    const ExploreTexts::Verdict verdict = ExploreTexts::verdict(estimate, difficulty);
    auto* badge = new QWidget;
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(6);
    // A verdict without a hue is drawn in the secondary text colour, for the glyph and the words
    // alike.
    const DynamicColor tint = verdict.hue ? hueColor(*verdict.hue) : Palette::textSecondary();
    badgeRow->addWidget(new SymbolGlyph(verdict.symbol, 13, tint));
    auto* verdictText = new KitLabel(verdict.text, TextStyle::body, tint);
    verdictText->setPixelFont(13, QFont::Medium);
    badgeRow->addWidget(verdictText);
    badgeRow->addStretch(1);
    column->addWidget(badge);
    column->addSpacing(16);

    // buildPlaces dereferences rankedFor, so this check has to stay in front of it.
    if (m_results.rankedFor) {
        column->addWidget(buildPlaces());
    }
    column->addWidget(buildPopularity());
    column->addWidget(buildDifficulty());
    // The check covers both an absent list, which buildTopApps would dereference, and an empty
    // one, which would leave a section with no rows.
    if (top && !top->entries.isEmpty()) {
        column->addWidget(buildTopApps());
    }
    column->addWidget(buildOrigins());
    // When the sections are shorter than the pane, the stretch takes the rest, so they stay at the
    // top instead of spreading out.
    column->addStretch(1);
    return body;
}

// Compares the explored app's place with that of the user's own app. The explored app's row comes
// first and is there even without a rank; the own row is added only when ownAppId names an app.
// Requires m_results.rankedFor.
QWidget* ExploreDetailPane::buildPlaces() {
    const ExploreResults::RankedFor& rankedFor = *m_results.rankedFor;
    const QString place = storefrontForCode(m_exploration->storefront()).storefrontNameInSentence();
    QList<QWidget*> rows{exploreDetailPlaceRow(brandPart(rankedFor.name), false, m_search->rank)};
    if (const std::optional<QString> own = ownAppId()) {
        std::optional<qint64> ownPlace;
        // ownPlace stays empty both when the search has no own ranks and when they lack this app,
        // and either way the row reads "Not in the first 200".
        if (m_search->ownRanks && m_search->ownRanks->contains(*own)) {
            ownPlace = m_search->ownRanks->value(*own);
        }
        // The app's name comes from the ranked-for data, with "Your app" standing in when the id
        // is not listed there.
        rows << exploreDetailPlaceRow(brandPart(rankedFor.ownApps.value(*own, QStringLiteral("Your app"))),
                                      true, ownPlace);
    }
    return new InspectorSection(
        QStringLiteral("Where it ranks"),
        QStringLiteral("Places in Apple's first 200 results for this search in ") + place +
            QStringLiteral(", read from the same request on ") +
            PublishHistoryTexts::abbreviatedDate(m_exploration->createdAt().toLocalTime().date(), QLocale()) +
            QLatin1Char('.'),
        nullptr, exploreDetailColumn(rows));
}

// With evidence the section shows a gauge and a note on the source. Without it, the text tells a
// storefront still being filled from a search that was not looked up. The estimate is worked out
// from the same inputs as in buildDetail, so the gauge and the verdict rest on the same number.
QWidget* ExploreDetailPane::buildPopularity() {
    const QString storefront = m_exploration->storefront();
    PopularityStore& popularity = m_context.services.analysis().popularity();
    const auto evidence = popularity.signalsFor(storefront, m_search->text);
    QList<QWidget*> rows;
    if (evidence) {
        const auto top = m_context.services.analysis().searchTops().top(storefront, m_search->text);
        rows << exploreDetailGaugeRow(QStringLiteral("Estimate"),
                                      popularityGauge(estimatePopularity(*evidence, top, storefront), false, 96))
             << exploreDetailText(QStringLiteral("From Apple's own App Store search."), TextStyle::body,
                                  Palette::textPrimary());
    } else {
        // filling is asked with the storefront in lower case, while the other store calls take it
        // as the exploration gives it.
        rows << exploreDetailText(popularity.filling().contains(storefront.toLower())
                                      ? QStringLiteral("Checking the App Store…")
                                      : QStringLiteral("Not looked up yet."),
                                  TextStyle::body, Palette::textSecondary());
    }
    // The band limits 50 and 25 are written out in this text, so they have to be changed by hand
    // if the gauge's bands change.
    return new InspectorSection(
        QStringLiteral("How popular it is"),
        QStringLiteral("Popularity is how often people search this, on Apple's scale of 5 to 100. "
                       "Apple publishes the number only for its most popular searches, so Vantora "
                       "works it out from Apple's own App Store search for every other one. Checked "
                       "against Apple's own numbers, it lands within 10 points four times out of "
                       "five. The bar's color is the band: green from 50, orange from 25, gray "
                       "below. A search under 25 brings few people however well an app ranks for it."),
        nullptr, exploreDetailColumn(rows));
}

// Chooses between four outcomes: a gauge once the difficulty is known, two progress texts while
// the storefront is being filled, and "Not looked up yet." otherwise. The difficulty is tested
// first, so a known score is shown even while filling goes on.
QWidget* ExploreDetailPane::buildDifficulty() {
    const QString storefront = m_exploration->storefront();
    SearchTopStore& tops = m_context.services.analysis().searchTops();
    const auto difficulty = storeDifficulty(tops, storefront, m_search->text);
    QWidget* content = nullptr;
    if (difficulty) {
        content = exploreDetailGaugeRow(QStringLiteral("Difficulty"), difficultyGauge(difficulty, false, 96));
    } else if (tops.filling().contains(storefront.toLower())) {
        // While filling, a top list that is already present means only the scoring is outstanding;
        // without it the apps themselves are still being looked up.
        content = exploreDetailText(tops.top(storefront, m_search->text)
                                        ? QStringLiteral("Working out how hard it is to rank…")
                                        : QStringLiteral("Looking up the apps Apple shows first for this search…"),
                                    TextStyle::caption, Palette::textSecondary());
    } else {
        content = exploreDetailText(QStringLiteral("Not looked up yet."), TextStyle::caption,
                                    Palette::textSecondary());
    }
    // The 40 in this text is a literal equal to ExploreChartMath::easyCeiling, so the two have to
    // change together.
    return new InspectorSection(
        QStringLiteral("How hard it is to rank"),
        QStringLiteral("Difficulty is how hard it is to rank for this search against the apps "
                       "already there, from 0 to 100. The bar's color is the band: green below 40, "
                       "orange to 74, red from 75. A new app has a real shot below 40."),
        nullptr, exploreDetailColumn({content}));
}

// Makes one row per app in the top list, in list order, with a watch toggle at the end. It
// dereferences the top list unchecked, so buildDetail calls it only after finding one with
// entries.
QWidget* ExploreDetailPane::buildTopApps() {
    const QString storefront = m_exploration->storefront();
    AppInfoStore& infos = m_context.services.analysis().appInfo();
    const SearchTop top = *m_context.services.analysis().searchTops().top(storefront, m_search->text);
    // The ids are gathered into a set first, so tagging a row is one lookup instead of a pass over
    // the niche's apps for each entry.
    QSet<QString> niche;
    for (const ExploreResults::App& app : m_results.apps) {
        niche.insert(app.id);
    }
    QList<QWidget*> rows;
    for (qsizetype index = 0; index < top.entries.size(); ++index) {
        const SearchTop::Entry& entry = top.entries[index];
        // Info may not have arrived for an app. The row is then built from the entry alone, with
        // its name and ratings, and info stays empty.
        const std::optional<AppInfo> info =
            infos.infos().contains(entry.id) ? std::optional(infos.infos().value(entry.id)) : std::nullopt;
        // Places count from 1, so the entry at index 0 is shown as 1. The badge is set only for
        // apps that are also in the exploration's results.
        const AppInfoRow source{entry.id,
                                entry.name,
                                QLocale().toString(entry.ratings) + QStringLiteral(" ratings"),
                                std::nullopt,
                                int(index + 1),
                                niche.contains(entry.id) ? std::optional(KindBadgeKind::thisNiche)
                                                         : std::nullopt};
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new AppInfoRowView(source.content(info)), 1);
        AppWatchToggle::App candidate;
        candidate.appId = entry.id;
        candidate.storefront = storefront;
        // The name from the info is preferred over the one in the search entry. Seller, artwork
        // and store address have no such fallback and keep their defaults without info.
        candidate.name = info ? info->name : entry.name;
        if (info) {
            candidate.seller = info->seller;
            candidate.artworkURL = info->artworkURL;
            candidate.storeURL = info->storeURL;
        }
        line->addWidget(new AppWatchToggle(m_context.services.analysis().watch(), &m_context.window,
                                        candidate, WatchToggle::Style::inspector));
        rows << row;
    }
    return new InspectorSection(
        QStringLiteral("Who ranks for it in ") + storefrontForCode(storefront).storefrontNameInSentence(),
        QStringLiteral("The apps Apple showed first for this search on ") +
            shortDayText(top.date) +
            QStringLiteral(". Apps tagged “this niche” are among the ones Apple ranks for what you "
                           "explored."),
        nullptr, exploreDetailColumn(rows));
}

// ExploreTexts decides the wording and the icon of each origin; this only lays them out. rankedFor
// is passed as an optional, so the section works for explorations without a ranked-for app.
QWidget* ExploreDetailPane::buildOrigins() {
    QList<QWidget*> rows;
    for (const ExploreTexts::Origin& origin : ExploreTexts::originRows(m_search->origins, m_results.rankedFor)) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* icon = new SymbolGlyph(origin.icon, 12, Palette::textSecondary());
        // A fixed width wider than the glyph's 12 makes the texts start at the same x whatever the
        // symbol.
        icon->setFixedWidth(16);
        // Top alignment keeps the icon beside the first line when the text wraps.
        line->addWidget(icon, 0, Qt::AlignTop);
        line->addWidget(exploreDetailText(origin.text, TextStyle::body, Palette::textPrimary()), 1);
        rows << row;
    }
    return new InspectorSection(QStringLiteral("Where Vantora found it"), std::nullopt, nullptr,
                                exploreDetailColumn(rows));
}

} // namespace vantora
