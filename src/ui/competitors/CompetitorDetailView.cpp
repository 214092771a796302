/*
 * Shows one competitor of an analysis run as a scrolling page: a header on top and a body that is
 * a loading placeholder, an error line or the full list of sections. The constructor draws what
 * the stores already hold and then starts loading; from there on, store signals drive the redraws.
 * Changes to the detail, app facts or watch list go through a requested render, while chart and
 * rank changes refill just their own section. Sections keep pointers into the body, so these must
 * be reset or replaced whenever the body is.
 */
#include "ui/competitors/CompetitorDetailView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "appstore/AppInfoStore.h"
#include "appstore/CompetitorStore.h"
#include "explore/ExploreSession.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/Clock.h"
#include "platform/ExternalLink.h"
#include "platform/FailureText.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/competitors/CompetitorFacts.h"
#include "ui/competitors/CompetitorMomentum.h"
#include "ui/competitors/CompetitorStanding.h"
#include "ui/competitors/CompetitorTexts.h"
#include "ui/competitors/CompetitorTitleWords.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ScreenshotTile.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/AlertSheet.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/HeadToHeadBar.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"
#include "ui/domain/AppWatchToggle.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SkeletonTile.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/ShadowedRow.h"
#include "ui/kit/TableGroupHeader.h"

namespace vantora {

namespace {

// Sizes are in pixels and word wrap is on by default. A caller that needs a single line, such as
// the search name in a standing row, has to turn the wrap off again.
KitLabel* detailText(const QString& text, int pixels, QFont::Weight weight, DynamicColor colour,
                     QWidget* parent) {
    auto* label = new KitLabel(text, TextStyle::body, colour, parent);
    label->setPixelFont(pixels, weight);
    label->setWordWrap(true);
    return label;
}

// A small spinner beside a line saying what is under way.
QWidget* detailBusyLine(const QString& text, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new MiniSpinner(12, line));
    row->addWidget(detailText(text, 12, QFont::Normal, hueColor(Hue::neutral), line));
    // The stretch takes up the spare width, so the spinner and its text stay together at the left.
    row->addStretch(1);
    return line;
}

// A link of the page: 12-point medium accent text that follows the appearance and shows focus.
LinkButton* detailLink(const QString& title, QWidget* parent) {
    return new LinkButton(title, parent, 12, QFont::Medium);
}

MetricCard* detailTile(const QString& label, const QString& value, const std::optional<QString>& note,
                       const QString& symbol, Hue tone, QWidget* parent) {
    MetricCard::Content content;
    content.label = label;
    content.value = MetricValue::plain(value);
    content.note = note;

    // Without a symbol the content's own default stays in place, so a tile can carry a note with
    // no icon beside it.
    if (!symbol.isEmpty()) {
        content.noteSymbol = symbol;
    }
    content.style = MetricCard::Style::tile;
    auto* card = new MetricCard(content, nullptr, nullptr, parent);
    card->setNoteTint(hueColor(tone));
    return card;
}

// Returns the widget and hands its layout back through the pointer, which must not be null. The
// column owns that layout, so a kept layout pointer is good just as long as the column lives.
QWidget* detailColumn(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* column = new QWidget(parent);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    *layout = rows;
    return column;
}

// Turns the empty URL that stands for unusable text into no value, so the caller need not know
// that convention.
std::optional<QUrl> detailWebAddress(const QString& text) {
    const QUrl url = ExternalLink::fromText(text);
    return url.isEmpty() ? std::nullopt : std::optional<QUrl>(url);
}

const QString kMomentumInfo = QStringLiteral(
    "Apple does not publish other apps' revenue or downloads, but its public top charts rank apps "
    "by both: Top Grossing by revenue and Top Free by downloads, per category and country. "
    "Apple's charts stop at 100. Vantora records both positions and the rating count once a day, "
    "so movement shows over time.");

} // namespace

// The run, app and entry are moved into members, so the later initialisers must read m_run and not
// the emptied parameter. Members are initialised in the order the class declares them, so m_run
// has to be declared before m_rows and m_storefront. The run must not be null, since it is
// dereferenced here.
CompetitorDetailView::CompetitorDetailView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                           std::shared_ptr<TrackedApp> app, CompetitorEntry entry,
                                           QWidget* parent)
    : QScrollArea(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_entry(std::move(entry))
    , m_rows(KeywordRow::rows(*m_run))
    , m_storefront(m_run->storefront().toLower())
    , m_column(new QWidget(this))
    , m_render(this, &CompetitorDetailView::render) {
    setObjectName(QStringLiteral("competitorPage"));
    setAccessibleName(QStringLiteral("Competitor"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(20, 18, 20, 24);
    m_layout->setSpacing(0);
    // The body goes above this stretch, so a short page keeps to the top.
    m_layout->addStretch(1);
    setWidget(m_column);

    // The first three signals can change the header or the body state, so they ask for a full
    // render. The others touch one section each and call its refill directly, which leaves the
    // rest of the page, its scroll position and its open texts alone.
    AnalysisSession& session = m_context.services.analysis();
    connect(&session.competitors(), &Observable::changed, this, &CompetitorDetailView::scheduleRender);
    connect(&session.appInfo(), &Observable::changed, this, &CompetitorDetailView::scheduleRender);
    connect(&session.watch(), &Observable::changed, this, &CompetitorDetailView::scheduleRender);
    connect(&session.market(), &Observable::changed, this, &CompetitorDetailView::renderMomentum);
    connect(&session.ranks(), &Observable::changed, this, &CompetitorDetailView::renderStanding);
    connect(&session, &Observable::changed, this, &CompetitorDetailView::renderStanding);
    connect(&m_context.services.explore(), &Observable::changed, this,
            &CompetitorDetailView::renderStanding);
    // Drawing comes before loading, so a detail that is already stored shows at once and otherwise
    // the placeholder is up while the request runs.
    render();
    load(this, m_context, m_app->appId(), m_entry.id, m_storefront);
}

CompetitorDetailView::~CompetitorDetailView() = default;

// The arguments are values and a guarded pointer, so the coroutine does not lean on the page's
// members after it is suspended. The user may close the page while the detail loads; the load then
// still finishes and fills the store.
QCoro::Task<void> CompetitorDetailView::load(QPointer<CompetitorDetailView> page,
                                             ScreenContext context, QString appId,
                                             QString competitorId, QString storefront) {
    AnalysisSession& session = context.services.analysis();
    session.ranks().load(appId);
    session.market().load(appId);
    // The store keeps what it loads; the page follows the store and needs nothing back.
    auto loading = session.competitors().loadDetail(competitorId, storefront);
    co_await std::move(loading);
    // The guarded pointer turns null when the page is destroyed, so a page closed during the wait
    // is left alone.
    if (page) {
        page->scheduleRender();
    }
}

QStringList CompetitorDetailView::sectionTitles() const {
    return m_sectionTitles;
}

// An empty error just clears the stored one. A present error is kept while its notice is open and
// is reset when the notice finishes.
void CompetitorDetailView::setSaveError(const std::optional<QString>& error) {
    m_saveError = error;
    if (!error) {
        return;
    }
    // The reason comes from the network or the file system: the sheet shows it as plain text.
    auto* alert = AlertSheet::notice(QStringLiteral("Could not save the screenshots"), *error, this);
    connect(alert, &QDialog::finished, this, [this] { m_saveError.reset(); });
    alert->open();
}

void CompetitorDetailView::scheduleRender() {
    m_render.request();
}

// Brings the page in line with the store. The header is checked on each pass, and the body moves
// between three states, "loading", "failed" and "sections". A stored detail wins over a stored
// error, because the error is looked at only when there is no detail.
void CompetitorDetailView::render() {
    CompetitorStore& store = m_context.services.analysis().competitors();
    const std::optional<ITunesAppDetail> detail = store.detail(m_entry.id, m_storefront);
    renderHeader(detail);
    if (detail) {
        // The sections are rebuilt when they are not up yet or the detail really differs. Without
        // this test a change to the watch list would throw away the review browser and its state.
        if (m_state != QLatin1String("sections") || !(m_detail == detail)) {
            buildSections(*detail);
        }
        return;
    }
    const QString key = CompetitorStore::appKey(m_entry.id, m_storefront);
    const auto error = store.errors().constFind(key);
    const QString next = error != store.errors().constEnd() ? QStringLiteral("failed")
                                                            : QStringLiteral("loading");
    // Stays with the present body if it already says the right thing. A loading body has nothing
    // that could change, but a failed one is kept only if its line shows the current error, so a
    // second failure with another reason is redrawn.
    if (next == m_state && m_body) {
        if (next == QLatin1String("failed")) {
            if (auto* line = m_body->findChild<StatusLine*>(); line && line->text() == *error) {
                return;
            }
        } else {
            return;
        }
    }
    // The layouts and the review browser live inside the body that is about to go, so their
    // pointers are cleared first. The momentum and standing refills test for null and do nothing
    // until sections exist again. Clearing the detail likewise stops a late click from opening or
    // saving screenshots.
    m_state = next;
    m_sectionTitles.clear();
    m_detail.reset();
    m_reviews = nullptr;
    m_momentum = nullptr;
    m_standing = nullptr;
    if (m_body) {
        // The old body leaves the layout at once but is deleted from the event loop, so a signal
        // still being delivered by a widget inside it can finish.
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
    }
    QVBoxLayout* rows = nullptr;
    m_body = detailColumn(m_column, 14, &rows);
    if (next == QLatin1String("failed")) {
        rows->addWidget(new StatusLine(*error, QStringLiteral("exclamationmark.triangle"),
                                       hueSolid(Hue::warning), m_body));
    } else {
        rows->setContentsMargins(0, 8, 0, 0);
        rows->addWidget(detailBusyLine(QStringLiteral("Loading its App Store page…"), m_body));
        auto* grid = new QWidget(m_body);
        auto* cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(8);
        // Six placeholders in two columns: index 5 lands in row 2, column 1, counted from 0.
        for (int index = 0; index < 6; ++index) {
            cells->addWidget(new SkeletonTile(&m_context.services.motion(), grid), index / 2, index % 2);
        }
        rows->addWidget(grid);
        rows->addWidget(new SkeletonBlock(120, 10, 6, &m_context.services.motion(), m_body));
        for (int index = 0; index < 3; ++index) {
            rows->addWidget(new SkeletonBlock(std::nullopt, 44, 10, &m_context.services.motion(), m_body));
        }
    }
    // The last layout item is the stretch, so count minus 1 puts the body just above it. With a
    // header and the stretch the count is 2 and the body goes in at 1.
    m_layout->insertWidget(m_layout->count() - 1, m_body);
}

// Fills the header from the loaded detail where there is one, then from the app facts, and takes
// the name from the competitor entry as a last resort. That gives the page a usable header before
// its detail arrives. It is rebuilt as a whole, and only when something it shows has changed.
void CompetitorDetailView::renderHeader(const std::optional<ITunesAppDetail>& detail) {
    const auto& infos = m_context.services.analysis().appInfo().infos();
    const auto factsAt = infos.constFind(m_entry.id);
    const AppInfo* facts = factsAt != infos.constEnd() ? &*factsAt : nullptr;
    // Falls back when the first value is missing, not when it is empty: a present but empty string
    // is kept.
    const auto pick = [](const std::optional<QString>& first, const std::optional<QString>& second) {
        return first ? first : second;
    };
    const std::optional<QString> artwork =
        pick(detail ? detail->artworkUrl512 : std::nullopt, facts ? facts->artworkURL : std::nullopt);
    const QString name = detail ? detail->trackName : (facts ? facts->name : m_entry.name);
    const std::optional<QString> seller =
        pick(detail ? detail->sellerName : std::nullopt,
             facts ? std::optional(facts->seller) : std::nullopt);
    const std::optional<QString> category =
        pick(detail ? detail->primaryGenreName : std::nullopt,
             facts ? std::optional(facts->genre) : std::nullopt);
    const std::optional<QString> store =
        pick(detail ? detail->trackViewUrl : std::nullopt, facts ? facts->storeURL : std::nullopt);
    QStringList parts;
    for (const auto& part : {seller, category}) {
        // Leaving out empty parts avoids a stray separator: a seller without a category shows as
        // the seller alone.
        if (part && !part->isEmpty()) {
            parts.append(*part);
        }
    }
    const QString line = parts.join(QStringLiteral(" · "));
    WatchStore& watch = m_context.services.analysis().watch();
    const std::optional<WatchedApp> watched =
        watch.watchedApp(CompetitorTexts::watchKey(m_entry.id, m_storefront));
    // Joins what the header shows into one string, with a final plus or minus for whether the app
    // is watched. The watch state is part of it so that a change made elsewhere rebuilds the
    // header and its toggle. A new value shown in the header has to be added here, or its change
    // would go unnoticed.
    const QString signature = name + u'\n' + line + u'\n' + artwork.value_or(QString()) + u'\n' +
                              store.value_or(QString()) + (watched ? u'+' : u'-');
    if (m_header && m_header->property("signature").toString() == signature) {
        return;
    }
    m_headerName = name;
    m_headerDetail = line;
    auto* header = new QWidget(m_column);
    // The signature is stored on the widget it describes, so it goes away with that widget and
    // cannot be compared with a newer header.
    header->setProperty("signature", signature);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 14);
    row->setSpacing(12);
    auto* icon = new ArtworkView(m_context.services.artwork(), 56, header);
    icon->setAddress(artwork);
    row->addWidget(icon);
    QVBoxLayout* texts = nullptr;
    QWidget* column = detailColumn(header, 2, &texts);
    auto* title = detailText(name, 17, QFont::DemiBold, Palette::textPrimary(), column);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setAccessibleName(name);
    texts->addWidget(title);
    texts->addWidget(detailText(line, 12, QFont::Normal, hueColor(Hue::neutral), column));
    if (store) {
        // A store address that does not yield a usable URL gives no link, instead of a link that
        // opens nothing.
        const QUrl address = ExternalLink::fromText(*store);
        if (!address.isEmpty()) {
            auto* link = new LinkButton(QStringLiteral("Open in App Store"), column, 12, QFont::Medium);
            link->setObjectName(QStringLiteral("openInAppStore"));
            link->setTrailingSymbol(QStringLiteral("arrow.up.forward.square"), 11);
            link->setToolTip(PlainText::toolTip(address.toDisplayString()));
            connect(link, &QAbstractButton::clicked, link, [address] { LinkOpener::open(address); });
            texts->addSpacing(2);
            texts->addWidget(link);
        }
    }
    row->addWidget(column, 1);

    // Uses the same name, seller, artwork and store address as the header, and adds the id of your
    // own app, on whose page this competitor was found.
    WatchedApp candidate{m_entry.id, m_storefront, name, seller, artwork, store, {}, m_app->appId()};
    auto* toggle = new AppWatchToggle(m_context.services.analysis().watch(), &m_context.window,
                                   std::move(candidate), WatchToggle::Style::inspector, header);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    if (m_header) {
        // replaceWidget returns the layout item of the old widget and leaves it to the caller,
        // hence the delete. That frees the item but not the widget, which needs its own
        // deleteLater. Replacing in place also keeps the header above the body.
        delete m_layout->replaceWidget(m_header, header);
        m_header->deleteLater();
    } else {
        m_layout->insertWidget(0, header);
    }
    m_header = header;
}

// Replaces the body with the full set of sections. The state and detail are stored before any
// section is built, because the screenshot section reads m_detail and not its argument. Momentum
// and standing start as empty columns and are filled at the end, by the same methods that later
// refill them on signals.
void CompetitorDetailView::buildSections(const ITunesAppDetail& detail) {
    m_state = QStringLiteral("sections");
    m_detail = detail;
    m_sectionTitles.clear();
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
    }
    QVBoxLayout* rows = nullptr;
    m_body = detailColumn(m_column, 18, &rows);
    // A section builder may return null to say it has nothing to show. Its title is then left out
    // too, so the title list matches the sections on the page, in their order.
    const auto add = [&](QWidget* section, const QString& title) {
        if (section) {
            rows->addWidget(section);
            m_sectionTitles.append(title);
        }
    };
    add(factsSection(detail), QStringLiteral("On the App Store"));

    // The call stores the column's layout in m_momentum, which replaces a pointer into the
    // previous body before anything uses it again.
    QWidget* momentum = detailColumn(m_body, 8, &m_momentum);
    add(new InspectorSection(QStringLiteral("Momentum"), kMomentumInfo, nullptr, momentum, m_body),
        QStringLiteral("Momentum"));
    add(whySection(), QStringLiteral("Why it is a competitor"));
    QWidget* standing = detailColumn(m_body, 10, &m_standing);
    auto* standingSection = new InspectorSection(
        QStringLiteral("Where it ranks against you"),
        CompetitorStanding::info(CompetitorStanding::fromDailyCheck(
            m_app->appId(), m_storefront, m_rows, m_context.services.analysis().ranks())),
        nullptr, standing, m_body);
    add(standingSection, QStringLiteral("Where it ranks against you"));
    add(titleWordsSection(detail), QStringLiteral("Its title"));
    add(screenshotsSection(detail), QStringLiteral("Screenshots"));
    // Release notes and description appear only when text is left after trimming. Their open or
    // closed state lives in page members, so a text the user has expanded stays expanded when the
    // sections are rebuilt.
    if (const auto notes = CompetitorFacts::trimmedText(detail.releaseNotes)) {
        const QString title = CompetitorFacts::whatsNewTitle(detail.version);
        add(textSection(title, *notes, &m_fullNotes), title);
    }
    if (const auto description = CompetitorFacts::trimmedText(detail.description)) {
        add(textSection(QStringLiteral("Description"), *description, &m_fullDescription),
            QStringLiteral("Description"));
    }
    add(reviewsSection(detail), QStringLiteral("What its users say"));
    m_layout->insertWidget(m_layout->count() - 1, m_body);
    // These calls must come after both columns exist. Without them the two sections would stay
    // empty until the next signal from a tracker or session.
    renderMomentum();
    renderStanding();
}

QWidget* CompetitorDetailView::factsSection(const ITunesAppDetail& detail) {
    auto* grid = new QWidget(m_body);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    const QList<FactTile> tiles =
        CompetitorFacts::tiles(detail, Clock::current().now());
    // Two tiles to a row: with five tiles the last, index 4, stands alone in row 2, column 0.
    for (int index = 0; index < tiles.size(); ++index) {
        const FactTile& tile = tiles.at(index);
        cells->addWidget(detailTile(tile.label, tile.value, tile.note, QString(), Hue::neutral, grid), index / 2,
                         index % 2);
    }
    return new InspectorSection(QStringLiteral("On the App Store"), std::nullopt, nullptr, grid, m_body);
}

// Empties the momentum column and fills it again from the market tracker's snapshots. The section
// frame around it stays, so a new chart check does not move the rest of the page. The signal can
// arrive while the page is loading or has failed, and there is then no column to fill.
void CompetitorDetailView::renderMomentum() {
    if (!m_momentum) {
        return;
    }
    clearLayout(m_momentum);
    QWidget* host = m_momentum->parentWidget();
    CompetitorTracker& market = m_context.services.analysis().market();
    const QString key = m_app->appId();
    const QList<CompetitorSnapshot> history = market.history(key, m_storefront, m_entry.id);
    // The last snapshot in the history is taken as the current one and the first one's date as the
    // start of recording, so this code relies on a history sorted from old to new.
    const std::optional<CompetitorSnapshot> latest =
        history.isEmpty() ? std::nullopt : std::optional(history.last());
    // Your own app's snapshots are read from the same history, with your app id in the
    // competitor's place.
    const QList<CompetitorSnapshot> own = market.history(key, m_storefront, key);
    const std::optional<CompetitorSnapshot> mine = own.isEmpty() ? std::nullopt : std::optional(own.last());
    const std::optional<CompetitorSnapshot> previous = CompetitorMomentum::comparison(
        history, market.comparisonSnapshot(key, m_storefront, m_entry.id, 7));
    if (latest) {
        // The category name comes from the snapshot, because that is the chart the rank was read
        // from. The detail's genre is second choice, and a neutral phrase keeps the tile label
        // readable when neither is known.
        const QString category = latest->genre.value_or(
            m_detail && m_detail->primaryGenreName ? *m_detail->primaryGenreName
                                                   : QStringLiteral("its category"));
        // A rank in one category says nothing against a rank in another, so your position counts
        // as comparable only if both snapshots name a genre and it is the same one.
        const bool sameChart = mine && latest->genreId && mine->genreId && *latest->genreId == *mine->genreId;
        const auto field = [](const std::optional<CompetitorSnapshot>& snapshot, bool grossing) {
            if (!snapshot) {
                return std::optional<qint64>();
            }
            return grossing ? snapshot->grossingRank : snapshot->freeRank;
        };
        // Whether an earlier snapshot exists is passed beside its rank. An empty rank alone could
        // mean either that nothing was recorded then or that the app was not in the chart.
        const QList<ChartTile> tiles = {
            CompetitorMomentum::chartTile(QStringLiteral("Top Grossing, ") + category,
                                          latest->grossingRank, field(previous, true),
                                          previous.has_value(), field(mine, true), sameChart),
            CompetitorMomentum::chartTile(QStringLiteral("Top Free, ") + category, latest->freeRank,
                                          field(previous, false), previous.has_value(),
                                          field(mine, false), sameChart),
            CompetitorMomentum::ratingsTile(latest, previous, history.first().date,
                                            Clock::current().today())};
        for (const ChartTile& tile : tiles) {
            m_momentum->addWidget(detailTile(tile.label, tile.value, tile.note, tile.symbol, tile.tone, host));
        }
        if (latest->overallGrossingRank) {
            m_momentum->addWidget(detailText(
                QStringLiteral("Also #%1 in Top Grossing across all categories in %2.")
                    .arg(*latest->overallGrossingRank)
                    .arg(storefrontForCode(m_storefront).storefrontNameInSentence()),
                12, QFont::Normal, hueColor(Hue::neutral), host));
        }
    } else if (market.running().contains(key + u'|' + m_storefront)) {
        // The running checks are keyed by your app's id and the storefront, joined by a bar, so
        // this line shows during a check of your app in this storefront, whichever competitor is
        // open.
        m_momentum->addWidget(detailBusyLine(QStringLiteral("Checking Apple's top charts…"), host));
    } else {
        // Reached when there is no snapshot and no check under way, which keeps "not checked yet"
        // apart from a check in progress.
        m_momentum->addWidget(detailText(
            QStringLiteral("Not checked yet. Vantora looks at Apple's charts once a day."), 12,
            QFont::Normal, hueColor(Hue::neutral), host));
    }
    if (const auto tower = CompetitorTexts::sensorTowerURL(m_entry.id, m_storefront)) {
        auto* line = new QWidget(host);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* link = new LinkButton(QStringLiteral("Revenue and download estimates on Sensor Tower"),
                                    line, 12, QFont::Medium);
        link->setObjectName(QStringLiteral("revenueEstimateLink"));
        // The title is wider than a narrow inspector leaves beside the info button.
        link->setElides(true);
        link->setTrailingSymbol(QStringLiteral("arrow.up.forward.square"), 11);
        // The link's handler copies the address, because the optional it came from is gone by the
        // time of a click.
        const QUrl address = *tower;
        connect(link, &QAbstractButton::clicked, link, [address] { LinkOpener::open(address); });
        row->addWidget(link);
        row->addWidget(new InfoButton(
            QStringLiteral("Sensor Tower estimates monthly revenue and downloads for any app. The "
                           "link opens their website in your browser; Vantora does not copy their "
                           "data."),
            std::nullopt, line));
        row->addStretch(1);
        m_momentum->addWidget(line);
    }
}

QWidget* CompetitorDetailView::whySection() {
    // The same seeds go into the sentence and into the info text, so the explanation names the
    // searches the sentence is based on.
    const QStringList seeds = m_run->seeds();
    auto* sentence = detailText(CompetitorStanding::whySentence(m_entry, seeds), 13, QFont::Normal,
                                Palette::textPrimary(), m_body);
    return new InspectorSection(
        QStringLiteral("Why it is a competitor"),
        QStringLiteral("Vantora's AI classifier compares each app that ranks for your main searches "
                       "(the few searches Vantora builds from your name and subtitle: %1) with your "
                       "short description, and keeps the ones that serve the same need.")
            .arg(seeds.join(QStringLiteral(", "))),
        nullptr, sentence, m_body);
}

// Rebuilds the comparison of both apps' positions, search by search, along with the link that
// starts an exploration. It runs on changes of the rank tracker, the analysis session and the
// explore session, and does nothing while no sections are up. The rows come from the run given at
// construction; the tracker may supply newer positions for them.
void CompetitorDetailView::renderStanding() {
    if (!m_standing) {
        return;
    }
    clearLayout(m_standing);
    QWidget* host = m_standing->parentWidget();
    const RankTracker& ranks = m_context.services.analysis().ranks();
    const QList<SearchStanding> standings = CompetitorStanding::standings(
        m_entry.id, m_app->appId(), m_storefront, m_rows, ranks);
    // Tells the summary whether the positions come from the daily check, so its wording fits the
    // source of the numbers.
    const bool daily = CompetitorStanding::fromDailyCheck(m_app->appId(), m_storefront, m_rows, ranks);
    const DynamicColor summaryColour = standings.isEmpty() ? hueColor(Hue::neutral) : Palette::textPrimary();
    m_standing->addWidget(detailText(CompetitorStanding::summary(standings, m_rows.size(), daily), 13,
                                     QFont::Normal, summaryColour, host));
    if (!standings.isEmpty()) {
        QVBoxLayout* lines = nullptr;
        QWidget* table = detailColumn(host, 0, &lines);
        auto* heading = new QWidget(table);
        auto* headings = new QHBoxLayout(heading);
        headings->setContentsMargins(0, 0, 0, 6);
        headings->setSpacing(8);
        headings->addWidget(new GridHeader(QStringLiteral("Search"), Qt::AlignLeft, heading), 1);
        auto* themHeading = new GridHeader(QStringLiteral("Them"), Qt::AlignRight, heading);
        themHeading->setFixedWidth(40);
        headings->addWidget(themHeading);
        // Stands in for the bar, which has no heading. A row has 8 of spacing, a 70-wide bar and 8
        // more between its two positions, 86 in all; the layout adds one 8 by itself, so 78 is put
        // in here. A change of the bar's width or the cell spacing has to be made here too.
        headings->addSpacing(70 + 8);
        auto* youHeading = new GridHeader(QStringLiteral("You"), Qt::AlignRight, heading);
        youHeading->setFixedWidth(40);
        headings->addWidget(youHeading);
        lines->addWidget(heading);
        // Up to 8 searches are shown in full; from 9 on the list is cut to 8 until the user
        // expands it. The link below appears for more than 8, the same limit, so 9 searches show 8
        // rows and "Show all 9".
        const qsizetype shown = m_allSearches || standings.size() < 9 ? standings.size() : 8;
        for (qsizetype index = 0; index < shown; ++index) {
            const SearchStanding& standing = standings.at(index);
            lines->addWidget(new Hairline(Qt::Horizontal, table));
            // One element for assistive technology: the search and both positions in one line.
            auto* line = new QWidget(table);
            line->setObjectName(QStringLiteral("standingRow"));
            line->setFixedHeight(28);
            line->setAccessibleName(CompetitorStanding::spokenRow(standing));
            auto* cells = new QHBoxLayout(line);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(8);
            auto* search = detailText(standing.search, 12, QFont::Normal, Palette::textPrimary(), line);
            // The row has a fixed height of 28, so a long search must stay on one line; a wrapped
            // second line would be cut off.
            search->setWordWrap(false);
            // Whatever does not count as your lead is drawn as theirs, so exactly one of the two
            // numbers is semibold.
            const bool theyLead = !standing.youLead();
            auto* them = detailText(QStringLiteral("#%1").arg(standing.theirs), 12,
                                    theyLead ? QFont::DemiBold : QFont::Normal,
                                    theyLead ? Palette::textPrimary() : hueColor(Hue::neutral), line);
            them->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            them->setFixedWidth(40);
            // Your side of the bar needs a search that was checked and a rank that was found.
            // Testing both also guards the dereference, since a checked search may have no rank
            // for your app.
            auto* bar = new HeadToHeadBar(int(standing.theirs),
                                          standing.yoursChecked && standing.yours
                                              ? std::optional<int>(int(*standing.yours))
                                              : std::nullopt,
                                          70, line);
            auto* you = detailText(CompetitorStanding::yoursText(standing), 12,
                                   theyLead ? QFont::Normal : QFont::DemiBold,
                                   standing.yoursChecked ? hueColor(Hue::accent) : hueSolid(Hue::neutral),
                                   line);
            you->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            you->setFixedWidth(40);
            cells->addWidget(search, 1, Qt::AlignVCenter);
            cells->addWidget(them, 0, Qt::AlignVCenter);
            cells->addWidget(bar, 0, Qt::AlignVCenter);
            cells->addWidget(you, 0, Qt::AlignVCenter);
            for (QWidget* cell : {static_cast<QWidget*>(search), static_cast<QWidget*>(them),
                                  static_cast<QWidget*>(bar), static_cast<QWidget*>(you)}) {
                // The row already speaks the search and both positions; cells left visible to a
                // screen reader would repeat them one at a time.
                hideFromAccessibility(*cell);
            }
            lines->addWidget(line);
        }
        m_standing->addWidget(table);
        if (standings.size() > 8) {
            auto* more = detailLink(m_allSearches ? QStringLiteral("Show fewer")
                                                  : QStringLiteral("Show all %1").arg(standings.size()),
                                    host);
            more->setObjectName(QStringLiteral("showAllSearches"));
            connect(more, &QAbstractButton::clicked, this, [this] {
                m_allSearches = !m_allSearches;
                // Refilling clears the layout that holds this link, while the link is still
                // delivering its click. The zero timer lets the click finish first, and with the
                // page as context it does not fire once the page is gone.
                QTimer::singleShot(0, this, &CompetitorDetailView::renderStanding);
            });
            m_standing->addWidget(more, 0, Qt::AlignLeft);
        }
    }
    auto* find = detailLink(QStringLiteral("Find Every Search It Ranks For"), host);
    find->setObjectName(QStringLiteral("findEverySearch"));
    find->setLeadingSymbol(QStringLiteral("binoculars"));
    find->setToolTip(PlainText::toolTip(
        QStringLiteral("Opens Explore and checks the searches it is in Apple's first 200 "
                       "results for in %1, with your rank beside each. Nothing is sent "
                       "to the AI judge.")
            .arg(storefrontForCode(m_storefront).storefrontNameInSentence())));
    // The link is off while an exploration or analysis runs. Both sessions' change signals lead
    // back to this method, so its state is worked out again when a run starts or ends.
    find->setEnabled(!m_context.services.explore().isRunning() &&
                     !m_context.services.analysis().isRunning());
    connect(find, &QAbstractButton::clicked, this, [this] {
        m_context.window.openExploration(std::nullopt);
        m_context.services.explore().start(m_entry.id, m_storefront, ExploreMode::rankedFor);
    });
    m_standing->addWidget(find, 0, Qt::AlignLeft);
}

// Splits the competitor's title into words and marks them against the run's searches and your own
// texts. The sentence about missing words and the chips are each left out when there is nothing to
// put in them.
QWidget* CompetitorDetailView::titleWordsSection(const ITunesAppDetail& detail) {
    QStringList searches;
    for (const KeywordRow& row : m_rows) {
        searches.append(row.text);
    }
    const std::shared_ptr<ListingSnapshot> live = m_app->liveSnapshot(m_storefront);
    const std::optional<Listing> listing = m_run->listing();
    // Your title comes from the live listing if one was read for this storefront, then from the
    // listing the run was made with, then from the tracked app's name. The keyword field has one
    // source, the live listing, and counts as empty without it.
    const QString title = live ? live->name() : (listing ? listing->name : m_app->name());
    const CompetitorTitleWords words = CompetitorTitleWords::of(
        detail.trackName, searches,
        {title, m_app->subtitle(m_storefront), live ? live->keywords() : QString()});
    QVBoxLayout* rows = nullptr;
    QWidget* content = detailColumn(m_body, 10, &rows);
    rows->addWidget(detailText(detail.trackName, 12, QFont::Medium, Palette::textPrimary(), content));
    if (!words.words.isEmpty()) {
        auto* chips = new QWidget(content);
        auto* flow = new FlowLayout(6, 6, chips);
        for (const CompetitorTitleWords::Word& word : words.words) {
            flow->addWidget(new Chip(ChipLooks::word(word.word, word.kind), chips));
        }
        rows->addWidget(chips);
    }
    if (!words.missing.isEmpty()) {
        rows->addWidget(detailText(words.missingSentence(), 12, QFont::Normal, hueColor(Hue::neutral), content));
    }
    return new InspectorSection(
        QStringLiteral("Its title"),
        QStringLiteral("The words Apple indexes from its name, leaving out its brand. Highlighted "
                       "words appear in searches Vantora judged for you but not in your title, "
                       "subtitle or keyword field."),
        nullptr, content, m_body);
}

// Returns the iPhone screenshots, or the iPad ones if there are none for iPhone, and reports
// through the pointer which set was chosen. The pointer must not be null. With no screenshots of
// either kind the flag is true and the list empty, so callers have to test the list before
// trusting the flag. The strip, the viewer and both save actions use this choice, which makes an
// index mean the same picture in all of them.
QStringList CompetitorDetailView::shownScreenshots(bool* iPad) const {
    const QStringList phone = m_detail ? m_detail->screenshotUrls.value_or(QStringList()) : QStringList();
    *iPad = phone.isEmpty();
    if (!phone.isEmpty()) {
        return phone;
    }
    return m_detail ? m_detail->ipadScreenshotUrls.value_or(QStringList()) : QStringList();
}

// Builds the strip from m_detail, which must be set by now, and returns null when there is nothing
// to show so that the section is left out.
QWidget* CompetitorDetailView::screenshotsSection(const ITunesAppDetail&) {
    bool iPad = false;
    const QStringList shown = shownScreenshots(&iPad);
    if (shown.isEmpty()) {
        return nullptr;
    }
    auto* viewAll = detailLink(QStringLiteral("View All"), m_body);
    viewAll->setToolTip(PlainText::toolTip(QStringLiteral("Open every screenshot at full size in the Screenshots window")));
    viewAll->setObjectName(QStringLiteral("viewAllScreenshots"));
    connect(viewAll, &QAbstractButton::clicked, this, [this] { openScreenshots(0); });
    auto* strip = new QScrollArea(m_body);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 220 for the tiles, 12 for the row's margins of 6 above and 6 below, and 14 more, 246
    // together. The vertical scroll bar is off, so content taller than this could not be reached.
    strip->setFixedHeight(220 + 12 + 14);
    auto* row = new ShadowedRow(10, ShadowLayer{0.12, 4, QPointF(0, 2)}, strip);
    row->setObjectName(QStringLiteral("screenshotStrip"));
    auto* tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(2, 6, 2, 6);
    tiles->setSpacing(8);
    // The strip stops at eight tiles, while "View All" and "Save All" cover the full list. The
    // tiles are the first entries of that list in order, so a tile's index can be used there
    // unchanged.
    for (int index = 0; index < qMin<qsizetype>(8, shown.size()); ++index) {
        auto* tile = new ScreenshotTile(ScreenshotsWindow::sharedModel(m_context.services).saver(),
                                        shown.at(index), detailWebAddress(shown.at(index)),
                                        220, 0.46, 10, row);
        tile->setToolTip(QStringLiteral("View larger"));
        tile->setAccessibleName(QStringLiteral("Screenshot %1, view larger").arg(index + 1));
        connect(tile, &QAbstractButton::clicked, this, [this, index] { openScreenshots(index); });
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
        // Copied for the menu, which is built later, when the local list no longer exists. It
        // counts the full set, so with 10 screenshots and 8 tiles the menu says "Save All 10
        // Screenshots…".
        const qsizetype total = shown.size();
        connect(tile, &QWidget::customContextMenuRequested, this, [this, tile, index, total](const QPoint& point) {
            auto* menu = new QMenu(tile);
            // popup returns at once, so the menu cannot be a local object; it deletes itself when
            // it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            connect(menu->addAction(QStringLiteral("View Larger")), &QAction::triggered, this,
                    [this, index] { openScreenshots(index); });
            menu->addSeparator();
            connect(menu->addAction(QStringLiteral("Save Screenshot…")), &QAction::triggered, this,
                    [this, index] { saveScreenshot(index); });
            connect(menu->addAction(QStringLiteral("Save All %1 Screenshots…").arg(total)),
                    &QAction::triggered, this, [this] { saveAllScreenshots(); });
            // The point arrives in the tile's own coordinates, while popup expects a position on
            // the screen.
            menu->popup(tile->mapToGlobal(point));
        });
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    return new InspectorSection(
        QStringLiteral("Screenshots"),
        QStringLiteral("The first screenshots are what searchers see in the results, so they carry "
                       "most of the pitch. Click one to see every screenshot at full size."),
        viewAll, strip, m_body);
}

// Hands both screenshot sets to the shared viewer model and starts it on the device the strip
// shows, at the given index of that set. A click can still come from a body that waits for
// deletion after the detail was reset, hence the test at the start.
void CompetitorDetailView::openScreenshots(qsizetype index) {
    if (!m_detail) {
        return;
    }
    bool iPad = false;
    // Called for the flag alone, so the viewer opens on the same device whose tile was clicked.
    shownScreenshots(&iPad);
    ScreenshotViewerModel::Gallery gallery;
    gallery.appName = m_detail->trackName;
    std::optional<QString> store = m_detail->trackViewUrl;
    // Falls back to the app facts for the store address, as the header does, so the viewer can
    // offer the link even if the detail has none.
    if (!store) {
        const auto& infos = m_context.services.analysis().appInfo().infos();
        const auto facts = infos.constFind(m_entry.id);
        if (facts != infos.constEnd()) {
            store = facts->storeURL;
        }
    }
    if (store) {
        const QUrl address = ExternalLink::fromText(*store);
        if (!address.isEmpty()) {
            gallery.storeURL = address;
        }
    }
    gallery.iPhone = m_detail->screenshotUrls.value_or(QStringList());
    gallery.iPad = m_detail->ipadScreenshotUrls.value_or(QStringList());
    // The model gets its gallery before the window opens, so the window has the right pictures
    // from the start.
    ScreenshotsWindow::sharedModel(m_context.services)
        .show(gallery, iPad ? ScreenshotDevice::iPad : ScreenshotDevice::iPhone, index);
    ScreenshotsWindow::open(m_context.services);
}

void CompetitorDetailView::saveScreenshot(qsizetype index) {
    bool iPad = false;
    const QStringList shown = shownScreenshots(&iPad);
    // The index was fixed when the tile was built, and the detail may have been reset or replaced
    // while the menu was open, so it is checked against the current list.
    if (!m_detail || index < 0 || index >= shown.size()) {
        return;
    }
    ScreenshotSaver& saver = ScreenshotsWindow::sharedModel(m_context.services).saver();
    // The item carries its place in the list along with its address, because a single picture
    // would otherwise lose its number.
    runSave(this, saver.saveItems({ScreenshotSaver::Item{int(index), shown.at(index)}},
                                  m_detail->trackName,
                                  iPad ? ScreenshotDevice::iPad : ScreenshotDevice::iPhone));
}

void CompetitorDetailView::saveAllScreenshots() {
    bool iPad = false;
    const QStringList shown = shownScreenshots(&iPad);
    if (!m_detail || shown.isEmpty()) {
        return;
    }
    ScreenshotSaver& saver = ScreenshotsWindow::sharedModel(m_context.services).saver();
    runSave(this, saver.saveAddresses(shown, m_detail->trackName,
                                      iPad ? ScreenshotDevice::iPad : ScreenshotDevice::iPhone));
}

// Waits for a save and turns its failure into a notice on the page. The callers drop the returned
// task, so an exception that left this coroutine would reach nobody. A successful save needs no
// step here.
QCoro::Task<void> CompetitorDetailView::runSave(QPointer<CompetitorDetailView> page,
                                                QCoro::Task<void> save) {
    try {
        co_await std::move(save);
    } catch (...) {
        // The exception has to be read inside the handler, where it is still the current one. If
        // the page was closed during the save, the text is made but not shown.
        const QString text = failureText(std::current_exception());
        if (page) {
            page->setSaveError(text);
        }
    }
}

// Shows a long text cut to five lines with a link that opens and closes it. The flag behind the
// pointer is read now and changed on later clicks, so it must outlive the section; the callers
// pass members of the page.
QWidget* CompetitorDetailView::textSection(const QString& title, const QString& text, bool* expanded) {
    QVBoxLayout* rows = nullptr;
    QWidget* content = detailColumn(m_body, 4, &rows);
    auto* label = detailText(text, 13, QFont::Normal, Palette::textPrimary(), content);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Cut to the height the label's own text layout gives five lines, from the top, so the
    // last line shown is whole and none of the next shows above "More".
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measures five one-letter lines in the label's own font. The very large rectangle keeps the
    // sample from wrapping, so the height is that of exactly five lines, whatever the font size.
    const int fiveLines = QFontMetrics(label->font())
                              .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                            Qt::TextWordWrap, QStringList(5, QStringLiteral("x")).join(u'\n'))
                              .height();
    // Copies the label pointer and the height but shares the flag, so each call follows its
    // present value. The expanded state lifts the limit and leaves the height to the layout.
    const auto apply = [label, expanded, fiveLines] {
        label->setMaximumHeight(*expanded ? QWIDGETSIZE_MAX : fiveLines);
    };
    apply();
    rows->addWidget(label);
    // The 5 here must match the five lines measured above; otherwise a text could be cut with no
    // link, or have a link that changes nothing.
    if (CompetitorFacts::needsMoreLink(text, 5)) {
        auto* link = detailLink(*expanded ? QStringLiteral("Less") : QStringLiteral("More"), content);
        link->setObjectName(QStringLiteral("moreText"));
        // The link is its own context object, so the connection ends with it when the body is
        // replaced.
        connect(link, &QAbstractButton::clicked, link, [link, expanded, apply] {
            *expanded = !*expanded;
            link->setText(*expanded ? QStringLiteral("Less") : QStringLiteral("More"));
            apply();
        });
        rows->addWidget(link, 0, Qt::AlignLeft);
    }
    return new InspectorSection(title, std::nullopt, nullptr, content, m_body);
}

QWidget* CompetitorDetailView::reviewsSection(const ITunesAppDetail& detail) {
    // The browser is kept in a member but belongs to the body's widgets. It is replaced here on
    // each rebuild of the sections and set to null when the page goes back to loading or failed.
    m_reviews = new ReviewBrowser(m_context.services.analysis().competitors(), m_entry.id,
                                  m_storefront, detail.averageUserRating, 5, m_body);
    return new InspectorSection(
        QStringLiteral("What its users say"),
        QStringLiteral("Reviews in %1 from Apple's public review feed: 50 a page, up to 500, most "
                       "recent or most helpful first. Apple offers no other filter, so the star, "
                       "version and word filters work over the reviews loaded. Recent reviews react "
                       "to recent releases, so a drop below the overall rating often means users "
                       "dislike a change.")
            .arg(storefrontForCode(m_storefront).storefrontNameInSentence()),
        nullptr, m_reviews, m_body);
}

} // namespace vantora
