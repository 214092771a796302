/*
 * Shows one app's reviews in one country from a CompetitorStore, which does the reading and holds
 * the lists, while the widget keeps the sort, the filter and how many cards to show. User input
 * changes that state and then leads to rebuild(), either directly or through m_rebuild, and the
 * store's changed signal leads there too. rebuild() asks the store afresh and replaces the
 * summary, histogram and cards, but the sort control and the filter row stay in place. The store
 * can be destroyed before the widget, so m_store is a QPointer that is tested before use.
 */
#include "ui/competitors/ReviewBrowser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/competitors/ReviewCard.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/StarDistribution.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

namespace {

// The progress text counts up to this. It matches the limits in the button's tooltip: 500 reviews
// at 50 a page make 10 pages.
constexpr int kReviewPages = 10;

// Wraps by default, because most notes are sentences in a narrow column. A caller that needs a
// single line turns wrapping off again.
KitLabel* reviewBrowserNote(const QString& text, int pixels, QWidget* parent) {
    auto* label = new KitLabel(text, TextStyle::body, hueColor(Hue::neutral), parent);
    label->setPixelFont(pixels, QFont::Normal);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The country is lowercased once here, since m_country is part of the key in the store calls below
// and must be spelled the same in all of them. The initialisers follow the order of declaration in
// the header: m_body has to exist before m_bodyLayout is built on it.
ReviewBrowser::ReviewBrowser(CompetitorStore& store, QString appId, QString country,
                             std::optional<double> overall, int pageSize, QWidget* parent)
    : QWidget(parent)
    , m_store(&store)
    , m_appId(std::move(appId))
    , m_country(country.toLower())
    , m_overall(overall)
    , m_pageSize(pageSize)
    , m_sorts(new GlassSegmented(
          {{QVariant(int(ReviewSort::Recent)), QStringLiteral("Most Recent"), std::nullopt, {},
            QStringLiteral("Newest first")},
           {QVariant(int(ReviewSort::Helpful)), QStringLiteral("Most Helpful"), std::nullopt, {},
            QStringLiteral("The reviews other people found most helpful first")}},
          false, this))
    , m_readAll(new QWidget(this))
    , m_body(new QWidget(this))
    , m_bodyLayout(new QVBoxLayout(m_body))
    , m_rebuild(this, &ReviewBrowser::rebuild) {
    setAccessibleName(QStringLiteral("Reviews"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QWidget(this);
    auto* flow = new FlowLayout(8, 8, header);
    m_sorts->setSelection(QVariant(int(ReviewSort::Recent)));
    // setSort() sets the control's selection in turn. Its test for an unchanged sort ends the
    // round trip if that reports a pick again.
    connect(m_sorts, &GlassSegmented::picked, this,
            [this](const QVariant& value) { setSort(ReviewSort(value.toInt())); });
    flow->addWidget(m_sorts);
    // rebuildReadAll() fetches this layout through layout() and casts it to QHBoxLayout, so it
    // must be installed before the first rebuild and keep that type.
    new QHBoxLayout(m_readAll);
    m_readAll->layout()->setContentsMargins(0, 0, 0, 0);
    // The fixed height keeps the header from moving when the button, the spinner and the finished
    // note replace one another.
    m_readAll->setFixedHeight(28);
    flow->addWidget(m_readAll);
    column->addWidget(header);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(12);
    m_headLayout = new QVBoxLayout;
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    m_headLayout->setSpacing(12);
    m_bodyLayout->addLayout(m_headLayout);
    // Must run before the first rebuild(), which hides or updates m_filters without testing it.
    // The row sits between the head and results layouts, so clearing those two leaves it alone.
    makeFilterRow();
    m_bodyLayout->addWidget(m_filters);
    m_resultsLayout = new QVBoxLayout;
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(12);
    m_bodyLayout->addLayout(m_resultsLayout);
    column->addWidget(m_body);

    connect(m_store, &Observable::changed, this, &ReviewBrowser::scheduleRebuild);
    // Called directly so that the body has content as soon as the widget is constructed.
    rebuild();
}

// Each sort has its own list in the store, so the number of cards shown starts again at one page.
// For the helpful order the read is started before rebuild(): the coroutine runs up to its first
// suspension at once, so loadHelpful() has been called by the time the body is drawn.
void ReviewBrowser::setSort(ReviewSort sort) {
    if (m_sort == sort) {
        return;
    }
    m_sort = sort;
    m_shown.reset();
    m_sorts->setSelection(QVariant(int(sort)));
    if (sort == ReviewSort::Helpful && m_store) {
        readHelpful(this, m_store, m_appId, m_country);
    }
    rebuild();
}

// m_filter is assigned before the words field is touched. If setting the text makes the field
// report an edit, the nested call finds an equal filter and returns. The field is written only
// when its text differs, so a change that came from typing does not disturb the caret.
void ReviewBrowser::setFilter(const ReviewFilter& filter) {
    if (m_filter == filter) {
        return;
    }
    m_filter = filter;
    m_shown.reset();
    if (m_words->text() != filter.text) {
        m_words->setText(filter.text);
    }
    scheduleRebuild();
}

void ReviewBrowser::toggleStar(int stars) {
    ReviewFilter changed = m_filter;
    // remove() reports whether the rating was in the set, so one call both tests and clears it.
    // With 5 chosen, toggling 4 gives 4 and 5, and toggling 5 then leaves 4.
    if (!changed.stars.remove(stars)) {
        changed.stars.insert(stars);
    }
    setFilter(changed);
}

void ReviewBrowser::showMore() {
    // An empty m_shown stands for one page size. With a page size of 6 the limit goes from 6 to
    // 18, then 30. A new sort or filter empties it again.
    m_shown = m_shown.value_or(m_pageSize) + 2 * m_pageSize;
    rebuild();
}

void ReviewBrowser::loadAll() {
    if (!m_store) {
        return;
    }
    // The read belongs to the store and goes on when the page closes.
    m_store->loadAllReviews(m_appId, m_country, m_sort);
}

// Static, with its arguments taken by value, because the read can outlast both the browser and the
// caller's strings. After the wait both guards are tested and the raw store pointer is not used
// again.
QCoro::Task<void> ReviewBrowser::readHelpful(QPointer<ReviewBrowser> browser,
                                             CompetitorStore* store, QString appId,
                                             QString country) {
    const QPointer<CompetitorStore> guard(store);
    auto reading = store->loadHelpful(appId, country);
    co_await std::move(reading);
    if (browser && guard) {
        browser->scheduleRebuild();
    }
}

QList<ReviewCard*> ReviewBrowser::cards() const {
    return m_cards;
}

QString ReviewBrowser::statusText() const {
    return m_status;
}

QString ReviewBrowser::summaryText() const {
    return m_summary;
}

QString ReviewBrowser::readAllText() const {
    return m_readAllText;
}

// No list yet and an empty list look the same here, which is enough for counting. rebuild() has to
// tell them apart and asks the store itself.
QList<AppReview> ReviewBrowser::loaded() const {
    if (!m_store) {
        return {};
    }
    return m_store->reviewList(m_appId, m_country, m_sort).value_or(QList<AppReview>());
}

void ReviewBrowser::scheduleRebuild() {
    m_rebuild.request();
}

// Uses m_store without a test, so it may only be called once that has been checked, as rebuild()
// does. A running read takes precedence over the finished state.
void ReviewBrowser::rebuildReadAll() {
    QLayout* layout = m_readAll->layout();
    const std::optional<int> pages = m_store->readingPage(m_appId, m_country, m_sort);
    const bool all = !pages && m_store->hasAllReviews(m_appId, m_country, m_sort);
    const QString text = pages ? QStringLiteral("Reading page %1 of up to %2…")
                                     .arg(qMin(*pages + 1, kReviewPages))
                                     .arg(kReviewPages)
                         : all ? QStringLiteral("All %1 loaded").arg(loaded().size())
                               : QStringLiteral("Load All Reviews");
    // The control stays as it is while its state does not change, so a refresh never takes
    // the focus from the button.
    if (text == m_readAllText && layout->count() > 0) {
        return;
    }
    clearLayout(layout);
    m_readAllText = text;
    static_cast<QHBoxLayout*>(layout)->setSpacing(all ? 4 : 6);
    if (pages) {
        layout->addWidget(new MiniSpinner(10, m_readAll));
        layout->addWidget(reviewBrowserNote(m_readAllText, 12, m_readAll));
    } else if (all) {
        // A statement, not a control: nothing is left to press, so Tab passes over it.
        auto* mark = new SymbolGlyph(QStringLiteral("checkmark"), 12, hueColor(Hue::neutral), m_readAll);
        layout->addWidget(mark);
        auto* done = reviewBrowserNote(m_readAllText, 12, m_readAll);
        done->setObjectName(QStringLiteral("allLoaded"));
        done->setWordWrap(false);
        layout->addWidget(done);
    } else {
        auto* button = new PillButton(m_readAllText, PillButton::Kind::secondary, m_readAll);
        button->setObjectName(QStringLiteral("loadAll"));
        button->setCompact(true);
        button->setToolTip(PlainText::toolTip(QStringLiteral(
            "Apple shares up to 500 reviews per country, 50 a page. Vantora reads every page, one "
            "after another, so the filters cover them all.")));
        connect(button, &QAbstractButton::clicked, this, &ReviewBrowser::loadAll);
        layout->addWidget(button);
    }
}

// Runs once, from the constructor. The row starts hidden and appears when updateFilterRow() is
// first given a list with reviews. Each handler copies the current filter and changes one part, so
// the other criteria survive.
void ReviewBrowser::makeFilterRow() {
    m_filters = new QWidget(m_body);
    m_filters->setObjectName(QStringLiteral("reviewFilters"));
    auto* flow = new FlowLayout(8, 8, m_filters);
    // The pill draws its title as it is; only menu items read "&" as a shortcut mark.
    m_versions = new PillButton(QStringLiteral("All Versions"), PillButton::Kind::secondary,
                                m_filters);
    m_versions->setObjectName(QStringLiteral("reviewVersions"));
    m_versions->setCompact(true);
    m_versions->setToolTip(PlainText::toolTip(QStringLiteral("Show only the reviews of one version")));
    setAccessibleOpensMenu(*m_versions);
    connect(m_versions, &QAbstractButton::clicked, this, &ReviewBrowser::pickVersion);
    flow->addWidget(m_versions);
    m_words = new InputField(QStringLiteral("Words in the review"),
                             InputField::Options{QStringLiteral("magnifyingglass"), false, false, false},
                             m_filters);
    m_words->setObjectName(QStringLiteral("reviewWords"));
    m_words->setFixedWidth(220);
    connect(m_words, &InputField::edited, this, [this](const QString& text) {
        ReviewFilter changed = m_filter;
        changed.text = text;
        setFilter(changed);
    });
    flow->addWidget(m_words);
    m_clear = new LinkButton(QStringLiteral("Clear Filters"), m_filters, 12, QFont::Medium);
    m_clear->setObjectName(QStringLiteral("clearReviewFilters"));
    m_clear->setFixedHeight(28);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { setFilter(ReviewFilter()); });
    flow->addWidget(m_clear);
    m_filters->hide();
}

void ReviewBrowser::updateFilterRow(const QList<AppReview>& list) {
    // The options come from the whole loaded list, not from the matching reviews, so picking one
    // version does not remove the others from the menu.
    m_versionOptions = ReviewSummary::versionOptions(list);
    m_versions->setText(m_filter.version ? QStringLiteral("Version ") + *m_filter.version
                                         : QStringLiteral("All Versions"));
    m_versions->setKind(m_filter.version ? PillButton::Kind::tinted : PillButton::Kind::secondary);
    if (m_words->text() != m_filter.text) {
        m_words->setText(m_filter.text);
    }
    m_clear->setVisible(m_filter.isActive());
    m_filters->show();
}

// The menu is built anew on each click from the options of the last rebuild and deletes itself
// when it closes. An entry reads like "2.1  ·  3 reviews, 4.3★".
void ReviewBrowser::pickVersion() {
    auto* menu = new QMenu(m_versions);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("All Versions")), &QAction::triggered, this, [this] {
        ReviewFilter changed = m_filter;
        changed.version.reset();
        setFilter(changed);
    });
    menu->addSeparator();
    for (const ReviewVersionOption& option : std::as_const(m_versionOptions)) {
        const QString text = QStringLiteral("%1  ·  %2 %3, %4★")
                                 .arg(option.version)
                                 .arg(option.count)
                                 .arg(option.count == 1 ? QStringLiteral("review")
                                                        : QStringLiteral("reviews"))
                                 .arg(ReviewSummary::oneDecimal(option.average));
        // A copy for the handler: popup() returns at once, and a rebuild may replace
        // m_versionOptions while the menu is still open.
        const QString version = option.version;
        connect(menu->addAction(PlainText::actionTitle(text)), &QAction::triggered, this,
                [this, version] {
                    ReviewFilter changed = m_filter;
                    changed.version = version;
                    setFilter(changed);
                });
    }
    menu->popup(m_versions->mapToGlobal(QPoint(0, m_versions->height())));
}

// Ends in one of five states: first page failed, still reading, no reviews, none matching, or
// cards. All but the last leave their message in m_status. The early returns rely on everything
// from the previous pass having been cleared above them.
void ReviewBrowser::rebuild() {
    if (!m_store) {
        return;
    }
    rebuildReadAll();
    // Must come before the layouts are cleared, since the old histogram goes with them. The row is
    // handed to the new one below, so keyboard use carries on where it was.
    if (m_stars) {
        m_currentStars = m_stars->currentStars();
    }
    clearLayout(m_headLayout);
    clearLayout(m_resultsLayout);
    // These pointed into the layouts just cleared. layoutCards() also runs on resize and would
    // otherwise reach for cards that are gone, so a null m_grid tells it there is nothing to
    // arrange.
    m_cards.clear();
    m_grid = nullptr;
    m_summary.clear();

    // An empty optional means the first page has not arrived, while an empty list means it arrived
    // without reviews. The two lead to different messages.
    const std::optional<QList<AppReview>> list = m_store->reviewList(m_appId, m_country, m_sort);
    const QString place = storefrontForCode(m_country).storefrontNameInSentence();
    if (!list) {
        m_filters->hide();
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        if (m_store->firstPageFailed(m_appId, m_country, m_sort)) {
            m_status = QStringLiteral("Apple's review feed did not answer.");
            line->addWidget(reviewBrowserNote(m_status, 12, row));
            auto* retry = new PillButton(QStringLiteral("Try Again"), PillButton::Kind::secondary, row);
            retry->setCompact(true);
            connect(retry, &QAbstractButton::clicked, this, [this] {
                // The button can outlive the store, so the pointer is tested again at the time of
                // the click.
                if (m_store) {
                    m_store->loadFirstPage(m_appId, m_country, m_sort);
                }
            });
            line->addWidget(retry);
        } else {
            m_status = QStringLiteral("Reading reviews…");
            line->addWidget(new MiniSpinner(10, row));
            line->addWidget(reviewBrowserNote(m_status, 12, row));
        }
        line->addStretch(1);
        m_headLayout->addWidget(row);
        return;
    }
    if (list->isEmpty()) {
        m_filters->hide();
        m_status = QStringLiteral("No reviews in %1.").arg(place);
        m_headLayout->addWidget(reviewBrowserNote(m_status, 13, m_body));
        return;
    }
    const QList<AppReview> matching = m_filter.apply(*list);
    const bool full = m_store->hasAllReviews(m_appId, m_country, m_sort);
    m_summary = ReviewSummary::paragraph(*list, matching, m_country, m_overall,
                                         m_sort == ReviewSort::Helpful, full, m_filter);
    auto* summary = new KitLabel(m_summary, TextStyle::body, Palette::textPrimary(), m_body);
    summary->setPixelFont(13, QFont::Normal);
    summary->setWordWrap(true);
    m_headLayout->addWidget(summary);

    // Counts the whole list rather than the matching reviews, so the bars of unselected ratings
    // keep their size and remain useful to click.
    auto* stars = new StarDistribution(ReviewSummary::starCounts(*list), m_filter.stars, true,
                                       m_body);
    stars->setCurrentStars(m_currentStars);
    m_stars = stars;
    connect(stars, &StarDistribution::starsToggled, this, [this](int rating) { toggleStar(rating); });
    stars->setMaximumWidth(420);
    m_headLayout->addWidget(stars);
    updateFilterRow(*list);

    // The summary, histogram and filter row are already up to date here, so the user can loosen
    // the filter that matched nothing.
    if (matching.isEmpty()) {
        m_status = QStringLiteral("No %1 among the %2 loaded.").arg(m_filter.label()).arg(list->size());
        if (!full) {
            m_status += QStringLiteral(" Load All reads up to 500.");
        }
        m_resultsLayout->addWidget(reviewBrowserNote(m_status, 12, m_body));
        return;
    }
    m_status.clear();
    const int limit = m_shown.value_or(m_pageSize);
    m_grid = new QWidget(m_body);
    new QGridLayout(m_grid);
    for (const AppReview& review : matching.mid(0, limit)) {
        m_cards.append(new ReviewCard(review, 4, m_grid));
    }
    // The new grid holds no cards yet. The column count is at least 1, so 0 cannot equal it and
    // layoutCards() is sure to place them.
    m_columns = 0;
    layoutCards();
    m_resultsLayout->addWidget(m_grid);
    if (limit < matching.size()) {
        // Offers what showMore() will add, but no more than is left. With a page size of 6 and 50
        // matches, the first offer is 12; at a limit of 42 it is 8.
        const qsizetype more = qMin<qsizetype>(matching.size() - limit, 2 * m_pageSize);
        auto* button =
            new LinkButton(QStringLiteral("Show %1 More").arg(more), m_body, 12, QFont::Medium);
        button->setObjectName(QStringLiteral("showMoreReviews"));
        connect(button, &QAbstractButton::clicked, this, &ReviewBrowser::showMore);
        auto* row = new QHBoxLayout();
        row->addWidget(button);
        row->addStretch(1);
        m_resultsLayout->addLayout(row);
    }
}

void ReviewBrowser::layoutCards() {
    if (!m_grid) {
        return;
    }
    // A column is 300 wide with a gap of 10, and the last one needs no gap, hence the added 10. A
    // width of 609 gives 1 column, 610 gives 2 and 920 gives 3; anything narrower still gets 1.
    const int columns = qMax(1, (width() + 10) / 310);
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // Only takes the cards out of the layout; they stay children of m_grid and are placed again
    // below. With 3 columns, card 4 lands in row 1, column 1.
    for (ReviewCard* card : m_cards) {
        grid->removeWidget(card);
    }
    for (int index = 0; index < m_cards.size(); ++index) {
        grid->addWidget(m_cards.at(index), index / columns, index % columns, Qt::AlignTop);
    }
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
}

void ReviewBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cheap during a drag, because layoutCards() returns until the number of columns changes.
    layoutCards();
}

} // namespace vantora
