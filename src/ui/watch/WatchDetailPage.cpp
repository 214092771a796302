/*
 * Builds the page of one watched app out of six slots whose contents are replaced one by one as
 * data arrives. The constructor connects to the stores, draws what they already hold, and then
 * starts a task that loads the store record and, if today has no snapshot yet, a check. Results
 * reach the page through the stores' signals, not from that task. A refresh rebuilds the header
 * and the changes outright, but the trends, the standing and the store record are redrawn only
 * when what they show differs. Choices such as unfolded texts or the compared app are kept on the
 * page, because the widgets that offer them are thrown away on a redraw.
 */
#include "ui/watch/WatchDetailPage.h"

#include <algorithm>

#include <QClipboard>
#include <QDate>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "appstore/CompetitorStore.h"
#include "appstore/ITunesAppDetail.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "tracking/RankTracker.h"
#include "platform/Async.h"
#include "tracking/WatchInsight.h"
#include "tracking/WatchStore.h"
#include "app/ScreenParts.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/EmojiGlyph.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Lede.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Page.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/TableGroupHeader.h"
#include "ui/domain/RankPosition.h"
#include "ui/watch/ExpandableText.h"
#include "ui/watch/ScreenshotStrip.h"
#include "ui/watch/WatchChangesList.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchStandings.h"
#include "ui/watch/WatchTexts.h"

namespace vantora {

namespace {

QWidget* watchDetailWarning(const QString& message) {
    return new StatusLine(message, QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning));
}

// The content goes into the card's layout, so the card becomes its parent and deletes it.
QWidget* watchDetailCard(QWidget* content) {
    auto* card = new CardFrame(16);
    // The frame's own margins hold its shadow and padding; the layout adds none.
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    return card;
}

// Treats missing and blank text alike, so callers leave out the whole section instead of showing
// an empty card.
std::optional<QString> watchDetailTrimmed(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text->trimmed();
}

} // namespace

WatchDetailPage::WatchDetailPage(ScreenContext context, WatchedApp app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_watch(context.services.analysis().watch())
    , m_store(context.services.analysis().competitors())
    , m_app(std::move(app))
    , m_header(new ContentSlot)
    , m_trends(new ContentSlot)
    , m_changes(new ContentSlot)
    , m_standing(new ContentSlot)
    , m_detail(new ContentSlot)
    , m_reviews(new ContentSlot) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(1000);
    outer->addWidget(page);
    // The order of these calls is the order on the page. The slots are still empty here; refresh
    // fills them.
    page->addBlock(m_header);
    page->addBlock(m_trends);
    page->addBlock(m_changes);
    page->addBlock(m_standing);
    page->addBlock(m_detail);
    page->addBlock(m_reviews);

    // Every own app's rank file is read once, so the standing can compare all of them.
    RankTracker& ranks = context.services.analysis().ranks();
    for (const std::shared_ptr<TrackedApp>& own : context.services.trackedApps()) {
        ranks.load(own->appId());
    }
    // The signals are connected before the first refresh and before the load starts, so a result
    // that comes in during either still redraws the page. News of other apps is ignored by
    // comparing the key.
    connect(&m_watch, &WatchStore::appChanged, this, [this](const QString& key) {
        if (key == m_app.id()) {
            refresh();
        }
    });
    // Not filtered by app, so refresh also runs when another app's record changes. The comparison
    // of record and error in refresh keeps that from rebuilding the screenshots and reviews.
    connect(&m_store, &CompetitorStore::changed, this, &WatchDetailPage::refresh);
    // Ranks feed only the standing, so the other slots are left alone.
    connect(&ranks, &RankTracker::changed, this, &WatchDetailPage::refreshStanding);
    refresh();
    fireAndForget(load(QPointer<WatchDetailPage>(this), &m_watch, &m_store, m_app));
}

// Takes the stores and a copy of the app as arguments instead of reading members, because the page
// may be destroyed while the check is awaited. It draws nothing itself: the stores' signals do
// that.
QCoro::Task<void> WatchDetailPage::load(QPointer<WatchDetailPage> page, WatchStore* watch,
                                        CompetitorStore* store, WatchedApp app) {
    // The record loads alongside the check; both belong to the stores, so leaving the page
    // only stops this task from waiting on them.
    auto detail = store->loadDetail(app.appId, app.storefront);
    const QList<WatchSnapshot> history = watch->history(app.id());
    // The last snapshot is taken as the newest. If it carries today's date no check is started, so
    // opening the page again on the same day only loads the record; an empty history or one that
    // ends yesterday starts a check.
    if (history.isEmpty() || history.last().date != WatchTexts::day(QDate::currentDate())) {
        auto check = watch->check(QStringList{app.id()}, false);
        co_await std::move(check);
    }
    if (page.isNull()) {
        co_return;
    }
    co_await std::move(detail);
}

// Runs on each change of this app in the watch store and on each change of the competitor store,
// so it has to stay cheap. The header and the changes are rebuilt every time; the other parts
// decide for themselves whether anything they show is new.
void WatchDetailPage::refresh() {
    m_header->setContent(buildHeader());
    refreshTrends();
    m_changes->setContent(buildChanges());
    refreshStanding();
    // The store texts and screenshots are rebuilt only when the record or its failure changes,
    // so the screenshots are not fetched again on every change of the watch store.
    const std::optional<ITunesAppDetail> detail = m_store.detail(m_app.appId, m_app.storefront);
    // Has to match the form of the keys in the store's errors: storefront "US" and app id "123"
    // give "us|123". buildDetail looks up the same key.
    const QString detailKey = m_app.storefront.toLower() + QLatin1Char('|') + m_app.appId;
    const std::optional<QString> error =
        m_store.errors().contains(detailKey) ? std::optional(m_store.errors().value(detailKey)) : std::nullopt;
    // The flag forces the first pass through. Without it, a page that opens with neither record
    // nor error would compare equal to the empty starting values.
    if (!m_detailShown || detail != m_shownDetail || error != m_shownError) {
        m_detailShown = true;
        m_shownDetail = detail;
        m_shownError = error;
        m_detail->setContent(buildDetail());
        m_reviews->setContent(buildReviews());
    }
}

// Rank changes can come often and mostly leave this card as it was, so everything the card shows
// is first written into one string and compared with the string of the last drawing. Anything new
// that the card is to show must be added to that string, or a change in it will not be drawn.
void WatchDetailPage::refreshStanding() {
    const QList<WatchStandings::Comparison> entries = WatchStandings::comparisonApps(
        m_app, m_context.services.trackedApps(), m_context.services.analysis().ranks(),
        m_context.services.analysis());
    // The fold state and the picked app lead the string, so pressing the link or picking another
    // app redraws the card even when no rank has moved.
    QString shown = QString::number(int(m_allSearches)) + m_compareWith.value_or(QString());
    for (const WatchStandings::Comparison& entry : entries) {
        // Control characters mark where an app and its fields begin, so neighbouring values cannot
        // run together and make two different states look equal.
        shown += QLatin1Char('\x1e') + entry.app->appId() + QLatin1Char('\x1f') +
                 WatchStandings::ownName(*entry.app) + QLatin1Char('\x1f') +
                 QString::number(int(entry.checked)) + QLatin1Char('\x1f') +
                 QString::number(entry.followed);
        for (const WatchStandings::Standing& standing : entry.standings) {
            // A missing own rank leaves its place empty: the search "notes" with their rank 3, no
            // own rank and no change is written as "notes 3  0", with two spaces before the last
            // 0.
            shown += QLatin1Char('\x1f') + standing.search + QLatin1Char(' ') +
                     QString::number(standing.theirs) + QLatin1Char(' ') +
                     (standing.yours ? QString::number(*standing.yours) : QString()) +
                     QLatin1Char(' ') + QString::number(standing.yourChange);
        }
    }
    if (shown == m_shownStanding) {
        return;
    }
    m_shownStanding = shown;
    // A pick in the menu redraws the card; the new menu takes the focus the old one had.
    const bool menuFocused = m_compareMenu && window()->focusWidget() == m_compareMenu.data();
    m_standing->setContent(buildStanding(entries));
    // Checked again because the new card has no menu when fewer than two apps are left to compare.
    if (menuFocused && m_compareMenu) {
        m_compareMenu->setFocus();
    }
}

// Makes the whole card anew: a sentence, and below it a table if there are ranks to compare. It
// leaves m_compareMenu pointing at the new menu, or at nothing, which refreshStanding relies on to
// hand the focus over.
QWidget* WatchDetailPage::buildStanding(const QList<WatchStandings::Comparison>& entries) {
    m_compareMenu = nullptr;
    const std::optional<WatchStandings::Comparison> entry = WatchStandings::compared(entries, m_compareWith);

    QWidget* trailing = nullptr;
    if (entries.size() >= 2) {
        auto* menu = new PopUpButton(QStringLiteral("Compare with"));
        for (const WatchStandings::Comparison& candidate : entries) {
            menu->addItem(WatchStandings::ownName(*candidate.app), candidate.app->appId());
        }
        // findData gives -1 for an id that is not in the menu, and the first item is then
        // selected. The entry is read without a test here, so compared must return one whenever
        // there are two or more entries.
        menu->setCurrentIndex(std::max(0, menu->findData(entry->app->appId())));
        connect(menu, &PopUpButton::activated, this, [this, menu](int index) {
            // The app's id is kept, not the index, so the pick still means the same app after the
            // list changes its order or length.
            m_compareWith = menu->itemData(index).toString();
            refreshStanding();
        });
        trailing = menu;
        m_compareMenu = menu;
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The table needs an app to compare with, a finished check and at least one search. In all
    // other cases the sentence stands alone, in smaller and fainter type. The order of the tests
    // matters, as the later ones read the entry.
    const bool table = entry && entry->checked && !entry->standings.isEmpty();
    auto* sentence = new KitLabel(WatchStandings::sentence(entry, m_app.storefront),
                                  table ? TextStyle::body : TextStyle::caption,
                                  table ? Palette::textPrimary() : Palette::textSecondary());
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    if (table) {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        const QString theirName = brandPart(m_app.name);
        const QString ownName = WatchStandings::ownName(*entry->app);
        auto* heads = new QHBoxLayout;
        heads->setContentsMargins(0, 0, 0, 6);
        heads->setSpacing(8);
        heads->addWidget(new GridHeader(QStringLiteral("Search"), Qt::AlignLeft), 1);
        auto* theirHead = new GridHeader(theirName, Qt::AlignRight);
        // The widths of 110 and 130 are repeated where the cells are made below. Both places must
        // change together, or the headings no longer stand over their columns.
        theirHead->setFixedWidth(110);
        heads->addWidget(theirHead);
        auto* ownHead = new GridHeader(ownName, Qt::AlignRight);
        ownHead->setFixedWidth(130);
        heads->addWidget(ownHead);
        rows->addLayout(heads);
        // With 14 searches, 10 rows show until the page is told to show all; with 10 or fewer they
        // all show, and the link below is left out.
        const qsizetype shown = m_allSearches || entry->standings.size() <= 10
                                    ? entry->standings.size()
                                    : 10;
        for (qsizetype index = 0; index < shown; ++index) {
            const WatchStandings::Standing& standing = entry->standings[index];
            rows->addWidget(new Hairline(Qt::Horizontal));
            // One element for assistive technology: the search and both places in one line.
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("standingRow"));
            row->setFixedHeight(30);
            row->setAccessibleName(WatchStandings::spokenRow(standing, theirName, ownName));
            auto* cells = new QHBoxLayout(row);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(8);
            auto* search = new KitLabel(standing.search, TextStyle::caption, Palette::textPrimary());
            cells->addWidget(search, 1, Qt::AlignVCenter);
            // Wraps a rank in a frame of fixed width with the stretch in front, which pushes it to
            // the right edge under its right-aligned heading. A missing rank is passed on as it
            // is, so the cell still takes up its column.
            const auto place = [](std::optional<qint64> rank, qint64 change, double opacity, int width) {
                auto* cell = new RankPosition(rank, true, change);
                // The app behind on a search is drawn fainter, so the leader stands out.
                if (opacity < 1.0) {
                    auto* fade = new QGraphicsOpacityEffect(cell);
                    fade->setOpacity(opacity);
                    cell->setGraphicsEffect(fade);
                }
                auto* frame = new QWidget;
                frame->setFixedWidth(width);
                auto* inside = new QHBoxLayout(frame);
                inside->setContentsMargins(0, 0, 0, 0);
                inside->addStretch(1);
                inside->addWidget(cell, 0, Qt::AlignVCenter);
                return frame;
            };
            // ahead() means the user's own app leads on this search. Then the other app fades to
            // 0.55; otherwise the own app fades, but only to 0.75. No movement is given for the
            // other app, so its change is 0.
            cells->addWidget(place(standing.theirs, 0, standing.ahead() ? 0.55 : 1.0, 110));
            cells->addWidget(place(standing.yours, standing.yourChange, standing.ahead() ? 1.0 : 0.75, 130));
            // findChildren goes down through all levels, so it also reaches the rank inside each
            // frame. It has to run once all cells are in the row.
            for (QWidget* part : row->findChildren<QWidget*>()) {
                hideFromAccessibility(*part);
            }
            rows->addWidget(row);
        }
        column->addLayout(rows);
        if (entry->standings.size() > 10) {
            auto* more = new LinkButton(m_allSearches ? QStringLiteral("Show Few")
                                                      : QStringLiteral("Show All ") +
                                                            QString::number(entry->standings.size()),
                                        nullptr, 12, QFont::Medium);
            more->setObjectName(QStringLiteral("showAllSearches"));
            connect(more, &QAbstractButton::clicked, this, [this] {
                // The flipped flag changes the first character of the string in refreshStanding
                // from 0 to 1 or back, so the redraw is not skipped.
                m_allSearches = !m_allSearches;
                refreshStanding();
            });
            column->addWidget(more, 0, Qt::AlignLeft);
        }
    }
    return new PageSection(
        QStringLiteral("Where it ranks for your searches"),
        QStringLiteral("From Vantora's daily rank check of the searches your Plans track: Apple's "
                       "first 50 results for each, and your own rank down to 200. Vantora does not "
                       "search for keywords you don't track."),
        watchDetailCard(content), trailing);
}

// Called on every refresh, so everything but the icon is made anew. The watched entry comes first
// for the icon and the seller, and the store record fills in what it lacks; the genre comes from
// the record alone.
QWidget* WatchDetailPage::buildHeader() {
    const QList<WatchSnapshot> history = m_watch.history(m_app.id());
    const std::optional<ITunesAppDetail> detail = m_store.detail(m_app.appId, m_app.storefront);
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(14);
    // The icon moves from header to header, so a redraw never fetches it again.
    const std::optional<QString> address = WatchLinks::artwork(
        m_app.artworkURL ? m_app.artworkURL : detail ? detail->artworkUrl512 : std::nullopt);
    // Joining the new header's layout makes the icon a child of the new header before the slot
    // replaces the old one, so it is not deleted with it.
    if (!m_artwork) {
        m_artwork = new ArtworkView(m_context.services.artwork(), 64);
    }
    // The flag makes the first pass set the address even when there is none, which would otherwise
    // look like no change.
    if (address != m_artworkAddress || !m_artworkSet) {
        m_artworkSet = true;
        m_artworkAddress = address;
        m_artwork->setAddress(address);
    }
    titleRow->addWidget(m_artwork);

    auto* block = new QVBoxLayout;
    block->setSpacing(3);
    // A long name takes two lines at most; it stays the page's heading and can be copied.
    auto* name = new LineLimitedLabel(m_app.name, 2, TextStyle::largeTitle, Palette::textPrimary());
    name->setObjectName(QStringLiteral("watchedName"));
    name->setHeading(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->addWidget(name);
    QStringList facts;
    if (const std::optional<QString> seller = m_app.seller ? m_app.seller
                                              : detail     ? detail->sellerName
                                                           : std::nullopt) {
        facts << *seller;
    }
    if (detail && detail->primaryGenreName) {
        facts << *detail->primaryGenreName;
    }
    // The storefront's flag is drawn as the cards draw theirs, from an image every glyph of it
    // shares, between the facts before it and the storefront's name.
    auto* factsRow = new QHBoxLayout;
    factsRow->setSpacing(0);
    // The label ends in a separator because the flag follows it, as in "Seller · Games · ". With
    // neither seller nor genre the label is left out, and the row starts with the flag.
    if (!facts.isEmpty()) {
        factsRow->addWidget(new KitLabel(facts.join(QStringLiteral(" · ")) + QStringLiteral(" · "),
                                         TextStyle::caption, Palette::textSecondary()));
    }
    auto* storefront = new KitLabel(QLatin1Char(' ') + storefrontForCode(m_app.storefront).name(),
                                    TextStyle::caption, Palette::textSecondary());
    auto* flag = new EmojiGlyph;
    // Takes the storefront label's font so that the flag matches the text beside it in size.
    flag->setFont(storefront->font());
    flag->setText(flagEmoji(m_app.storefront));
    factsRow->addWidget(flag);
    factsRow->addWidget(storefront);
    factsRow->addStretch(1);
    block->addLayout(factsRow);
    block->addWidget(new KitLabel(WatchTexts::checkedCaption(m_app, history, QDate::currentDate()),
                                  TextStyle::footnote, Palette::textTertiary()));
    titleRow->addLayout(block, 1);
    titleRow->addSpacing(12);

    // Without a store page link the button is left out instead of being shown disabled.
    if (const std::optional<QUrl> link = WatchLinks::storePage(m_app)) {
        auto* open = new PillButton(QStringLiteral("Open in App Store"), PillButton::Kind::secondary);
        open->setSymbol(QStringLiteral("arrow.up.forward.square"));
        open->setCompact(true);
        connect(open, &QAbstractButton::clicked, this, [url = *link] { LinkOpener::open(url); });
        titleRow->addWidget(open, 0, Qt::AlignVCenter);
    }
    auto* more = new PillButton(QStringLiteral("More"), PillButton::Kind::secondary);
    more->setObjectName(QStringLiteral("moreButton"));
    more->setSymbol(QStringLiteral("ellipsis"), true);
    more->setCompact(true);
    more->setToolTip(QStringLiteral("More"));
    more->setAccessibleName(QStringLiteral("More"));
    setAccessibleOpensMenu(*more);
    // The menu is built anew on each click, so its items reflect the state at that moment, and it
    // deletes itself on closing. popup() returns at once, which is why the menu has to live on the
    // heap; it opens at the button's lower left corner.
    connect(more, &QAbstractButton::clicked, this, [this, more] {
        QMenu* menu = buildMoreMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    titleRow->addWidget(more, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    if (!history.isEmpty()) {
        column->addWidget(new Lede(WatchTexts::factsSentence(history, QDateTime::currentDateTime())));
    }
    if (const auto error = m_watch.errors().constFind(m_app.id()); error != m_watch.errors().cend()) {
        column->addWidget(watchDetailWarning(*error));
    }
    return header;
}

// The items capture copies of the links, the key and the app, so what they act on is settled when
// the menu opens. The caller shows the menu and arranges its deletion.
QMenu* WatchDetailPage::buildMoreMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    if (const std::optional<QUrl> estimates = WatchLinks::estimatesPage(m_app)) {
        menu->addAction(QStringLiteral("Revenue and Download Estimates on Sensor Tower"), menu,
                        [url = *estimates] { LinkOpener::open(url); });
    }
    const std::optional<QUrl> link = WatchLinks::storePage(m_app);
    menu->addAction(QStringLiteral("Copy App Store Link"), menu, [text = link ? link->toString() : QString()] {
        QGuiApplication::clipboard()->setText(text);
    });
    QAction* check = menu->addAction(QStringLiteral("Check Again Now"), menu,
                                     [watch = &m_watch, key = m_app.id()] {
                                         // Passes true where the check on opening the page passes
                                         // false. The task is not awaited; its result comes back
                                         // through appChanged.
                                         fireAndForget(watch->check(QStringList{key}, true));
                                     });
    // Decided once, on opening: a check that ends while the menu is open does not enable the item
    // until the menu is opened again.
    check->setEnabled(!m_watch.running().contains(m_app.id()));
    menu->addSeparator();
    // Only hands the app to the window as pending; the watch store is not touched here.
    menu->addAction(QStringLiteral("Stop Watching…"), menu,
                    [window = &m_context.window, app = m_app] { window->setPendingUnwatch(app); });
    return menu;
}

// Gives new figures to the cards already on the page where it can, and builds a new row only when
// it cannot. The number of cards must match the number of trends: the first snapshot finds no
// cards yet and so leads to a new row.
void WatchDetailPage::refreshTrends() {
    const QList<WatchSnapshot> history = m_watch.history(m_app.id());
    const QList<WatchTexts::Trend> trends = WatchTexts::trends(history);
    const bool shown = !history.isEmpty() && trends.size() == m_trendCards.size() &&
                       std::none_of(m_trendCards.cbegin(), m_trendCards.cend(),
                                    [](const QPointer<MetricCard>& card) { return card.isNull(); });
    if (shown) {
        const bool reduced = m_context.services.motion().reduced();
        bool same = true;
        // Stops at the first card whose setContent returns false. Cards before it may already show
        // new figures, which does no harm as the whole row is then replaced.
        for (qsizetype index = 0; same && index < trends.size(); ++index) {
            const WatchTexts::Trend& trend = trends[index];
            same = m_trendCards[index]->setContent({trend.label, trend.value, trend.note, std::nullopt,
                                                    trend.help, MetricCard::Style::card},
                                                   reduced);
        }
        if (same) {
            return;
        }
    }
    m_trends->setContent(buildTrends());
}

QWidget* WatchDetailPage::buildTrends() {
    const QList<WatchSnapshot> history = m_watch.history(m_app.id());
    // Emptied even when no cards follow, so the next refreshTrends does not take an earlier row's
    // cards for the current ones.
    m_trendCards.clear();
    if (!history.isEmpty()) {
        QList<QWidget*> cards;
        for (const WatchTexts::Trend& trend : WatchTexts::trends(history)) {
            auto* card = new MetricCard(MetricCard::Content{trend.label, trend.value, trend.note,
                                                            std::nullopt, trend.help,
                                                            MetricCard::Style::card});
            m_trendCards.append(card);
            cards << card;
        }
        return new MetricCardRow(cards);
    }
    // With no history yet, a running check shows a spinner; otherwise the slot is given nothing.
    if (m_watch.running().contains(m_app.id())) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new MiniSpinner(12));
        line->addWidget(new KitLabel(QStringLiteral("Reading its App Store page and Apple's top charts…"),
                                     TextStyle::caption, Palette::textSecondary()));
        line->addStretch(1);
        return row;
    }
    return nullptr;
}

// Works the changes out afresh from the whole history on each call. The fold state only decides
// how many of them become rows, so the list can still tell how many there are in total.
QWidget* WatchDetailPage::buildChanges() {
    const QList<WatchInsight> all = WatchInsight::derive(m_watch.history(m_app.id()));
    QWidget* trailing = nullptr;
    // No title means there is nothing to fold or unfold, and the section gets no link.
    if (const std::optional<QString> title = WatchTexts::showAllTitle(all.size(), m_allChanges)) {
        auto* button = new LinkButton(*title, nullptr, 12, QFont::Medium);
        button->setObjectName(QStringLiteral("showAllChanges"));
        connect(button, &QAbstractButton::clicked, this, [this] {
            m_allChanges = !m_allChanges;
            // Refills only this slot. The history has not changed, so the rest of the page has
            // nothing new to draw.
            m_changes->setContent(buildChanges());
        });
        trailing = button;
    }
    auto* list = new WatchChangesList(all, WatchTexts::visibleChangeCount(all.size(), m_allChanges));
    return new PageSection(
        QStringLiteral("What changed"),
        QStringLiteral("Vantora compares each day's App Store page and charts with the day before: "
                       "new versions, renames, description and screenshot edits, price changes, "
                       "moves of 10 places or more in the charts, and days with far more new "
                       "ratings than usual."),
        watchDetailCard(list), trailing);
}

// Shows the record's screenshots, release notes and description, leaving out each section that has
// no content. Without a record the result is the store's error as a warning, or nothing while
// there is no error either.
QWidget* WatchDetailPage::buildDetail() {
    const std::optional<ITunesAppDetail> detail = m_store.detail(m_app.appId, m_app.storefront);
    if (!detail) {
        const QString key = m_app.storefront.toLower() + QLatin1Char('|') + m_app.appId;
        const auto error = m_store.errors().constFind(key);
        return error != m_store.errors().cend() ? watchDetailWarning(*error) : nullptr;
    }
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    QStringList shots = detail->screenshotUrls.value_or(QStringList());
    // The iPad shots stand in only when the iPhone list is missing or empty. The flag goes along
    // to openScreenshots so that a position is counted in the list the strip shows: with no iPhone
    // shots and five iPad ones, a click on the third asks for position 2 of the iPad list.
    const bool iPad = shots.isEmpty();
    if (iPad) {
        shots = detail->ipadScreenshotUrls.value_or(QStringList());
    }
    if (!shots.isEmpty()) {
        auto* viewAll = new LinkButton(QStringLiteral("View All"), nullptr, 12, QFont::Medium);
        viewAll->setToolTip(QStringLiteral("Open every screenshot at full size in the Screenshots window"));
        connect(viewAll, &QAbstractButton::clicked, this, [this, iPad] { openScreenshots(iPad, 0); });
        auto* strip = new ScreenshotStrip(m_context.services.artwork(), shots);
        connect(strip, &ScreenshotStrip::opened, this,
                [this, iPad](int position) { openScreenshots(iPad, position); });
        column->addWidget(new PageSection(
            QStringLiteral("Screenshots"),
            QStringLiteral("Its screenshots as the App Store shows them now. Click one to see every "
                           "screenshot at full size."),
            strip, viewAll));
    }
    if (const std::optional<QString> notes = watchDetailTrimmed(detail->releaseNotes)) {
        const QString title = QStringLiteral("What's new in ") +
                              (detail->version ? QStringLiteral("version ") + *detail->version
                                               : QStringLiteral("its latest version"));
        // The fold state is handed in from the page, since each toggle replaces this widget with a
        // new one.
        auto* text = new ExpandableText(*notes, m_fullNotes, 6);
        connect(text, &ExpandableText::toggleRequested, this, [this](bool open) {
            m_fullNotes = open;
            // Fills the slot directly because refresh would skip it: the record is the same and
            // only the fold state has changed. The reviews sit in a slot of their own and are not
            // disturbed.
            m_detail->setContent(buildDetail());
        });
        column->addWidget(new PageSection(title, std::nullopt, watchDetailCard(text)));
    }
    if (const std::optional<QString> description = watchDetailTrimmed(detail->description)) {
        auto* text = new ExpandableText(*description, m_fullDescription, 8);
        connect(text, &ExpandableText::toggleRequested, this, [this](bool open) {
            m_fullDescription = open;
            m_detail->setContent(buildDetail());
        });
        column->addWidget(
            new PageSection(QStringLiteral("Description"), std::nullopt, watchDetailCard(text)));
    }
    return sections;
}

// Stays empty until there is a record, as the browser is given its average rating. It is rebuilt
// only along with a new record or error, so unfolding a text does not throw away the browser and
// its state.
QWidget* WatchDetailPage::buildReviews() {
    const std::optional<ITunesAppDetail> detail = m_store.detail(m_app.appId, m_app.storefront);
    if (!detail) {
        return nullptr;
    }
    QWidget* browser = m_context.parts.reviewBrowser(m_store, m_app.appId, m_app.storefront,
                                                     detail->averageUserRating, 10, nullptr);
    return new PageSection(
        QStringLiteral("What its users say"),
        QStringLiteral("Reviews in %1 from Apple's public review feed: 50 a page, up to 500, most "
                       "recent or most helpful first. Apple offers no other filter, so the star, "
                       "version and word filters work over the reviews loaded; Load All reads "
                       "every page.")
            .arg(storefrontForCode(m_app.storefront).storefrontNameInSentence()),
        browser);
}

// Reads the record again at the time of the click instead of keeping the lists from when the strip
// was built, and does nothing if there is no record by then. Both lists are passed on, whichever
// the strip showed; a missing one becomes an empty list.
void WatchDetailPage::openScreenshots(bool iPad, int position) {
    const std::optional<ITunesAppDetail> detail = m_store.detail(m_app.appId, m_app.storefront);
    if (!detail) {
        return;
    }
    ScreenParts::ScreenshotRequest request;
    request.appName = detail->trackName;
    request.storeURL = WatchLinks::storePage(m_app);
    request.iPhone = detail->screenshotUrls.value_or(QStringList());
    request.iPad = detail->ipadScreenshotUrls.value_or(QStringList());
    request.showIPad = iPad;
    // Counts from 0 within the list that showIPad selects.
    request.position = position;
    m_context.parts.openScreenshots(m_context, request);
}

} // namespace vantora
