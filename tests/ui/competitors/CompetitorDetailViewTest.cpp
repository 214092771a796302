/*
 * Shows a competitor's detail page over a fake App Store and checks its sections, links, reviews,
 * screenshots and layout. A test first scripts the lookup and, where it needs them, the review
 * feed on the server. It then builds the page, which loads by itself and moves from "loading" to
 * "sections" or "failed". Reviews arrive separately and are waited for on their own. Layout
 * settles over several turns of the event loop, so tests that measure or picture widgets run it a
 * number of times before they look.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QJsonArray>
#include <QTemporaryDir>

#include "CompetitorsFixture.h"
#include "analysis/AnalysisSession.h"
#include "appstore/CompetitorStore.h"
#include "support/ui/WidgetShots.h"
#include "ui/competitors/CompetitorDetailView.h"
#include "ui/competitors/CompetitorInspector.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ReviewCard.h"
#include "ui/competitors/ReviewTexts.h"
#include "ui/competitors/ScreenshotTile.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {
namespace {

// Mirrors the shape of Apple's review feed, where each value, the rating included, is a string
// wrapped in an object under "label". The body is long enough that a card has to shorten it.
QJsonObject feedEntry(const QString& id, int rating, const QString& title, const QString& version) {
    return {{"id", QJsonObject{{"label", id}}},
            {"im:rating", QJsonObject{{"label", QString::number(rating)}}},
            {"title", QJsonObject{{"label", title}}},
            {"content", QJsonObject{{"label", "Body of " + title + ". It keeps going for a while "
                                                                  "so the card has to cut it."}}},
            {"im:version", QJsonObject{{"label", version}}},
            {"author", QJsonObject{{"name", QJsonObject{{"label", "Ann"}}}}}};
}

QByteArray feed(int count, int firstRating = 5) {
    QJsonArray entries;
    for (int index = 0; index < count; ++index) {
        // Only the first review takes firstRating and the rest get 4, so feed(7, 1) holds exactly
        // one review of one star. Versions alternate, with 2.1 on even and 2.0 on odd indexes. The
        // markup in the title must reach the screen as typed, which would fail if a label read it
        // as rich text.
        entries.append(feedEntry(QStringLiteral("r%1").arg(index), index == 0 ? firstRating : 4,
                                 QStringLiteral("Review %1 <b>&amp;</b>").arg(index),
                                 index % 2 ? "2.0" : "2.1"));
    }
    return QJsonDocument(QJsonObject{{"feed", QJsonObject{{"entry", entries}}}}).toJson();
}

// Puts one competitor, app 12, into the run before each test. Its stored name is "Beta", while the
// lookup answers "Beta & Co", so a check of the name tells which of the two sources the page is
// showing.
class CompetitorDetailViewTest : public test::CompetitorsFixture {
protected:
    CompetitorDetailViewTest() {
        storeCompetitors({QJsonObject{{"app_id", "12"}, {"name", "Beta"}, {"same_kind", 0.93},
                                      {"hits", 2}, {"ratings", 12345}}},
                         {"photo editor", "collage maker"});
    }

    // Must run before a page is built, because the page asks for the lookup on its own. Empty
    // notes make the page leave out its "What's new" section.
    void serveDetail(const QString& notes,
                     const QString& description = QStringLiteral("Edits photos.\nMakes collages.")) {
        QJsonObject record = appRecord(12, "Beta & Co", 12345);
        record.insert("averageUserRating", 4.62);
        record.insert("formattedPrice", "Free");
        record.insert("version", "3.2");
        record.insert("releaseNotes", notes);
        record.insert("description", description);
        record.insert("languageCodesISO2A", QJsonArray{"EN", "DE"});
        // No test here registers an answer for these two paths, so the pictures cannot be fetched.
        // The test of failed saves depends on that.
        record.insert("screenshotUrls", QJsonArray{server.url("/shots/1x2bb.png").toString(),
                                                   server.url("/shots/3x4bb.png").toString()});
        server.answer("GET", "/lookup", test::FakeAnswer::json(200, results({record})));
    }

    // Reads the entry from the run afresh on each call. first() needs a list that is not empty,
    // which the competitor stored in the constructor guarantees.
    CompetitorEntry entry() const { return CompetitorEntry::entries(*run).first(); }
};

TEST_F(CompetitorDetailViewTest, LoadsIntoItsSectionsInOrder) {
    serveDetail("  Faster export.  ");
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, feed(7, 1)));
    CompetitorDetailView page(context(), run, app, entry());
    page.resize(520, 1400);
    page.show();
    // No event has run since the page was built, so the lookup cannot have been handled yet: the
    // page is loading and shows the name stored with the run.
    EXPECT_EQ(page.state(), "loading");
    EXPECT_EQ(page.headerName(), "Beta");
    ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
    EXPECT_EQ(page.headerName(), "Beta & Co");
    EXPECT_EQ(page.headerDetail(), "Maker of Beta & Co · Productivity");
    EXPECT_EQ(page.sectionTitles(),
              (QStringList{"On the App Store", "Momentum", "Why it is a competitor",
                           "Where it ranks against you", "Its title", "Screenshots",
                           "What's new in version 3.2", "Description", "What its users say"}));
    // The page's links are 12-point medium links; those to pages outside the program end in
    // the symbol of one, not in a character.
    const struct {
        const char* name;
        const char* text;
        const char* leading;
        const char* trailing;
    } links[] = {
        {"revenueEstimateLink", "Revenue and download estimates on Sensor Tower", "",
         "arrow.up.forward.square"},
        {"openInAppStore", "Open in App Store", "", "arrow.up.forward.square"},
        {"findEverySearch", "Find Every Search It Ranks For", "binoculars", ""},
        {"viewAllScreenshots", "View All", "", ""},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        // Searching by type as well as by name makes a button of another kind with the same name
        // fail here.
        auto* link = page.findChild<LinkButton*>(QString::fromUtf8(l.name));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), l.text);
        EXPECT_EQ(link->leadingSymbol(), l.leading);
        EXPECT_EQ(link->trailingSymbol(), l.trailing);
        EXPECT_EQ(link->font().pixelSize(), 12);
        EXPECT_EQ(link->font().weight(), QFont::Medium);
        EXPECT_TRUE(link->isEnabled());
    }
    ReviewBrowser* reviews = page.reviews();
    ASSERT_NE(reviews, nullptr);
    // Five cards show at first although seven reviews were loaded; the summary already speaks of
    // all seven.
    ASSERT_TRUE(waitUntil([&] { return reviews->cards().size() == 5; }));
    EXPECT_TRUE(reviews->summaryText().startsWith("Its last 7 reviews in the United States average"));
    EXPECT_EQ(reviews->cards().first()->review().title, "Review 0 <b>&amp;</b>");
    // Layout requests ripple up one level per turn of the loop.
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    test::saveShots(page, "competitors-page");
    test::saveShots(*reviews, "competitors-reviews");

    reviews->showMore();
    // A press adds up to ten cards, but only two were left.
    EXPECT_EQ(reviews->cards().size(), 7);
    reviews->toggleStar(1);
    ASSERT_TRUE(waitUntil([&] { return reviews->cards().size() == 1; }));
    // With a filter on, Clear Filters shows as a link 28 points high, not a pill.
    auto* clear = reviews->findChild<QAbstractButton*>(QStringLiteral("clearReviewFilters"));
    ASSERT_NE(qobject_cast<LinkButton*>(clear), nullptr);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->height(), 28);
    EXPECT_EQ(clear->font().pixelSize(), 12);
    EXPECT_EQ(clear->font().weight(), QFont::Medium);
    // Starts from the current filter, which still holds the one star chosen above, so the status
    // has to name both the star and the version.
    ReviewFilter none = reviews->filter();
    none.version = "9.9";
    reviews->setFilter(none);
    ASSERT_TRUE(waitUntil([&] { return reviews->cards().isEmpty(); }));
    EXPECT_EQ(reviews->statusText(),
              "No 1★ reviews of version 9.9 among the 7 loaded. Load All reads up to 500.");
}

// Whether any column of the picture has ink on both sides of the row boundary at y: a line of
// text cut through its letters there.
bool cutThroughInk(const QImage& picture, int y) {
    // The most frequent colour is taken as the background, so the check works in a light or a dark
    // theme without knowing its colours.
    QHash<QRgb, int> counts;
    for (int x = 0; x < picture.width(); ++x) {
        for (int row = 0; row < picture.height(); ++row) {
            ++counts[picture.pixel(x, row)];
        }
    }
    // A colour that is not in the picture counts as 0, so the first one met replaces this starting
    // value.
    QRgb background = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > counts.value(background)) {
            background = count.key();
        }
    }
    const auto ink = [&](int x, int row) {
        const QColor colour(picture.pixel(x, row));
        const QColor plain(background);
        // Lightness runs from 0 to 255. The margin of 60 keeps the faint edge pixels of smoothed
        // letters from counting as ink.
        return std::abs(colour.lightness() - plain.lightness()) > 60;
    };
    for (int x = 0; x < picture.width(); ++x) {
        // Compares rows y − 1 and y, so y must lie between 1 and the picture's height minus 1. For
        // y = 100 these are rows 99 and 100, the last row kept and the first one cut off.
        if (ink(x, y - 1) && ink(x, y)) {
            return true;
        }
    }
    return false;
}

// The page fits an inspector of 370 px, its narrowest: the estimates link, wider than that
// beside its info button, ends in "…" and shows its whole title as a tooltip, and nothing on
// the page reaches past its right edge.
TEST_F(CompetitorDetailViewTest, ThePageFitsANarrowInspector) {
    serveDetail(QString());
    CompetitorDetailView page(context(), run, app, entry());
    constexpr int inspector = 370;
    page.resize(inspector, 1400);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    // A page whose minimum were wider than the inspector could not be squeezed into it.
    EXPECT_LE(page.minimumSizeHint().width(), inspector);
    auto* estimates = page.findChild<LinkButton*>(QStringLiteral("revenueEstimateLink"));
    ASSERT_NE(estimates, nullptr);
    // Being narrower than its own hint shows that the link really was shortened; otherwise the
    // tooltip check would prove nothing about a cut title.
    EXPECT_LT(estimates->width(), estimates->sizeHint().width());
    EXPECT_EQ(estimates->toolTip(), estimates->text());
    for (QWidget* child : page.findChildren<QWidget*>()) {
        // Hidden widgets can keep a geometry from before they were laid out, so only those that
        // show within the page are measured.
        if (!child->isVisibleTo(&page) || child->width() == 0) {
            continue;
        }
        // Maps the point just past the child's last column, so a right edge equal to the page's
        // width still fits: a child at x = 18 that is 352 wide gives exactly 370.
        const int right = child->mapTo(&page, QPoint(child->width(), 0)).x();
        EXPECT_LE(right, page.width()) << child->metaObject()->className() << " "
                                       << child->objectName().toStdString();
    }
    test::saveShots(page, "competitors-detail-narrow");
}

TEST_F(CompetitorDetailViewTest, AClippedDescriptionShowsItsFirstLinesWhole) {
    // Fourteen sentences in one paragraph wrap to more lines than the clipped description shows,
    // which the test confirms before it presses the link.
    QStringList sentences;
    for (int index = 0; index < 14; ++index) {
        sentences.append(QStringLiteral("Sentence %1 tells what the editor does with photos and "
                                        "collages.").arg(index + 1));
    }
    const QString description = sentences.join(u' ');
    serveDetail(QString(), description);
    CompetitorDetailView page(context(), run, app, entry());
    page.resize(520, 1400);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
    QLabel* text = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        // Clipping limits the label's height and leaves its text alone, so the label can be found
        // by the full description.
        if (label->text() == description) {
            text = label;
        }
    }
    ASSERT_NE(text, nullptr);
    LinkButton* more = nullptr;
    // The search stays within the label's parent, so a "More" link elsewhere on the page is not
    // picked up.
    for (LinkButton* button : text->parentWidget()->findChildren<LinkButton*>()) {
        if (button->text() == QStringLiteral("More")) {
            more = button;
        }
    }
    ASSERT_NE(more, nullptr);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    const QImage clipped = text->grab().toImage();
    // heightForWidth gives the height the wrapped text needs at this width. Being below it proves
    // the label is clipped, without which the comparison further down would be empty.
    ASSERT_LT(clipped.height(), text->heightForWidth(text->width()));
    more->click();
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(more->text(), QStringLiteral("Less"));
    const QImage whole = text->grab().toImage();
    ASSERT_GT(whole.height(), clipped.height());
    // The clipped text is the top of the whole text, and it ends between two lines.
    EXPECT_EQ(clipped, whole.copy(0, 0, whole.width(), clipped.height()));
    EXPECT_FALSE(cutThroughInk(whole, clipped.height()));
    test::saveShots(*text->parentWidget(), "competitors-description-whole");
    // Folds the text again for the second picture only; nothing is checked after it.
    more->click();
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    test::saveShots(*text->parentWidget(), "competitors-description-clipped");
}

// Each "Show 10 More" lengthens the page by its cards and no more, and the page stays put once
// its events are done: a list whose rows kept the height of the narrowest card left a gap below
// it that grew with every press.
TEST_F(CompetitorDetailViewTest, ShowingMoreReviewsKeepsThePageSteadyAndEndingAtTheList) {
    serveDetail(QString());
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, feed(50, 1)));
    // A new page is built for each width, since cards wrap to different heights in a narrow and a
    // wide one.
    for (const int width : {380, 560}) {
        SCOPED_TRACE(width);
        CompetitorDetailView page(context(), run, app, entry());
        page.resize(width, 900);
        page.show();
        ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
        ReviewBrowser* reviews = page.reviews();
        ASSERT_TRUE(waitUntil([&] { return reviews->cards().size() == 5; }));
        QScrollBar* bar = page.verticalScrollBar();
        const auto settle = [] {
            for (int turn = 0; turn < 20; ++turn) {
                QCoreApplication::processEvents();
            }
        };
        const auto geometry = [&] {
            // Each rectangle is relative to the widget's own parent, so comparing two lists
            // catches a change at any depth, not just in the height of the whole page.
            QList<QRect> places{page.widget()->geometry()};
            for (const QWidget* child : page.widget()->findChildren<QWidget*>()) {
                places.append(child->geometry());
            }
            return places;
        };
        // The button a press replaces is hidden and goes later; the one to press is the other.
        const auto showMore = [&]() -> QAbstractButton* {
            for (auto* button : reviews->findChildren<QAbstractButton*>(QStringLiteral("showMoreReviews"))) {
                if (!button->isHidden()) {
                    return button;
                }
            }
            return nullptr;
        };
        // The button comes with the list's first cards, which may be told a turn later.
        ASSERT_TRUE(waitUntil([&] { return showMore() != nullptr; }));
        // The cards go from 5 to 15, 25, 35, 45 and 50, so five presses use up the button. The
        // bound of ten only ends the loop if the button never goes away.
        for (int press = 0; press < 10 && showMore(); ++press) {
            showMore()->click();
            settle();
            // The scroll range is right only once the new cards are laid out, hence the settling
            // before this line. The one after it lets the scrolling itself take effect.
            bar->setValue(bar->maximum());
            settle();
            const QList<QRect> before = geometry();
            const int value = bar->value();
            // Twenty more turns without input: a late layout pass would move something and show up
            // against the geometry and scroll value just taken.
            settle();
            EXPECT_EQ(geometry(), before);
            EXPECT_EQ(bar->value(), value);
            // Scrolled to its end, the page shows the last card a margin above its bottom.
            const ReviewCard* last = reviews->cards().last();
            // The card's bottom edge is measured in the viewport, where the visible area starts at
            // 0. In a viewport 900 high, a card ending at 860 leaves 40 and passes; one ending at
            // 780 leaves 120 and fails.
            const int bottom = last->mapTo(page.viewport(), QPoint(0, last->height())).y();
            EXPECT_LE(bottom, page.viewport()->height());
            EXPECT_LT(page.viewport()->height() - bottom, 80) << reviews->cards().size();
        }
        EXPECT_EQ(reviews->cards().size(), 50);
        if (width == 380) {
            test::saveShots(page, "competitors-reviews-end");
        }
    }
}

TEST_F(CompetitorDetailViewTest, AFailedLookupShowsItsTextAndNoSections) {
    // The server answers 200 but with no app in the results, and that counts as a failed lookup
    // too.
    server.answer("GET", "/lookup", test::FakeAnswer::json(200, results({})));
    CompetitorDetailView page(context(), run, app, entry());
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.state() == "failed"; }));
    EXPECT_TRUE(page.sectionTitles().isEmpty());
    EXPECT_EQ(page.headerDetail(), "");
}

TEST_F(CompetitorDetailViewTest, AFailedReviewReadOffersItAgain) {
    serveDetail(QString());
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(500, "{}"));
    CompetitorDetailView page(context(), run, app, entry());
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
    EXPECT_FALSE(page.sectionTitles().contains("What's new in version 3.2"));
    ReviewBrowser* reviews = page.reviews();
    ASSERT_TRUE(waitUntil([&] { return reviews->statusText() == "Apple's review feed did not answer."; }));

    // A second answer for the same path takes the place of the failing one above. Page 2 is made
    // to fail now, so that the full read later gets past page 1 and then breaks.
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, feed(3)));
    server.answer("GET", "/us/rss/customerreviews/page=2/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(503, "{}"));
    CompetitorStore& store = services->analysis().competitors();
    // Asks the shared store directly instead of pressing anything on the page; the cards appear
    // because the browser shows what the store holds. App, storefront and sort order must match
    // those the page reads.
    store.loadFirstPage("12", "us", CompetitorStore::ReviewSort::Recent);
    ASSERT_TRUE(waitUntil([&] { return reviews->cards().size() == 3; }));
    // Copying from the whole review confirms it in the page's window, not in the popover.
    ReviewCard* card = reviews->cards().first();
    card->openDetail();
    ASSERT_TRUE(card->detail());
    auto* copy = card->detail()->findChild<PillButton*>(QStringLiteral("copyReview"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), ReviewTexts::copyText(card->review()));
    EXPECT_EQ(ToastCenter::of(&page)->message(), std::optional<QString>("Copied"));
    // The button says so itself too.
    EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
    // The whole body stands 18 points in from every side of its scrolling page.
    auto* body = card->detail()->findChild<QLabel*>(QStringLiteral("reviewBody"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->geometry().topLeft(), QPoint(18, 18));
    // QRect::right() is left + width − 1, which is why one more is taken off. In a parent 400
    // wide, a body at 18 that is 364 wide has right() = 381, and 400 − 381 − 1 = 18.
    EXPECT_EQ(body->parentWidget()->width() - body->geometry().right() - 1, 18);
    card->detail()->close();
    // A full read cut short by a failed page keeps nothing and offers itself again.
    reviews->loadAll();
    // The read has to be over before its outcome is checked; until then a missing full set would
    // only mean that it is still running.
    ASSERT_TRUE(waitUntil([&] { return !store.readingPage("12", "us", CompetitorStore::ReviewSort::Recent); }));
    ASSERT_TRUE(waitUntil([&] { return reviews->readAllText() == "Load All Reviews"; }));
    EXPECT_FALSE(store.hasAllReviews("12", "us", CompetitorStore::ReviewSort::Recent));
    // The three reviews read earlier must still be on show after the failure.
    EXPECT_EQ(reviews->cards().size(), 3);
}

// Completes without waiting for anything. The path is taken by value because a coroutine keeps its
// parameters in its own frame, where a reference could outlive what it refers to.
QCoro::Task<std::optional<QString>> detailTestPath(std::optional<QString> path) {
    co_return path;
}

TEST_F(CompetitorDetailViewTest, ScreenshotsOpenTheWindowAndFailedSavesAreShown) {
    serveDetail(QString());
    // The program's viewer model, made here first so the save panel answers without a person.
    QTemporaryDir folder;
    // Stands in for the file dialogs: saving gets the prepared path at once, and choosing a folder
    // answers as if the user had cancelled.
    struct FilePanel : ScreenshotPanels {
        QString target;
        QCoro::Task<std::optional<QString>> saveFile(QString, QString) override {
            return detailTestPath(target);
        }
        QCoro::Task<std::optional<QString>> chooseFolder(QString) override {
            return detailTestPath(std::nullopt);
        }
        void reveal(const QString&) override {}
    };
    const QString target = folder.filePath("one.png");
    auto panels = std::make_shared<FilePanel>();
    panels->target = target;
    auto* model = new ScreenshotViewerModel(panels, &services->analysis());
    // The fake server speaks plain HTTP on this machine, which the saver's client has to be told
    // to accept.
    model->saver().http().allowPlainHttpToLoopbackFor(server.baseUrl());
    // Confirms that the program picks up this model instead of making its own. It is an ASSERT
    // because going on with another model could open a real save panel.
    ASSERT_EQ(&ScreenshotsWindow::sharedModel(*services), model);

    CompetitorDetailView page(context(), run, app, entry());
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.state() == "sections"; }));
    // Each tile of the strip casts a soft shadow below itself, into the strip's padding.
    auto* strip = page.findChild<QWidget*>(QStringLiteral("screenshotStrip"));
    ASSERT_NE(strip, nullptr);
    auto* tile = strip->findChild<ScreenshotTile*>();
    ASSERT_NE(tile, nullptr);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    const QImage stripPicture = strip->grab().toImage();
    // Two pixels below the middle of the tile is where its shadow should fall. The other point
    // lies on the same row near the strip's right end, away from the tile, so the only expected
    // difference between them is the shadow.
    const QPoint under(tile->geometry().center().x(), tile->geometry().bottom() + 2);
    const QPoint clear(stripPicture.width() - 2, under.y());
    EXPECT_LT(QColor(stripPicture.pixel(under)).lightness(), QColor(stripPicture.pixel(clear)).lightness());
    page.openScreenshots(1);
    ASSERT_TRUE(model->gallery());
    EXPECT_EQ(model->gallery()->appName, "Beta & Co");
    EXPECT_EQ(model->gallery()->storeURL, QUrl("https://apps.example.test/app/id12"));
    ASSERT_TRUE(model->target());
    // Index 1 means the second of the served addresses, so the viewer opens at the picture asked
    // for and not at the first.
    EXPECT_EQ(model->target()->url, server.url("/shots/3x4bb.png").toString());
    // The page opened the one window; asking again finds it rather than making another.
    std::unique_ptr<ScreenshotsWindow> opened(ScreenshotsWindow::open(*services));
    EXPECT_EQ(&opened->model(), model);
    EXPECT_EQ(ScreenshotsWindow::open(*services), opened.get());

    // The save starts here and fails later, once the fetch has gone wrong, so the error has to be
    // waited for. No file may be left at the target, not even an empty one.
    page.saveScreenshot(0);
    ASSERT_TRUE(waitUntil([&] { return page.saveError().has_value(); }));
    EXPECT_EQ(*page.saveError(), "The App Store did not send the screenshot. Check the connection "
                                 "and try again.");
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(CompetitorDetailViewTest, TheInspectorFollowsTheWindowsSelection) {
    serveDetail(QString());
    CompetitorInspector inspector(context(), run, app);
    EXPECT_EQ(inspector.page(), nullptr);
    // The inspector reacts to the window's selection within the call, so its page can be read
    // without running the event loop. No lookup has been handled by then, and the entry carries
    // the name stored in the run.
    window.setCompetitorSelection(QStringLiteral("12"));
    ASSERT_NE(inspector.page(), nullptr);
    EXPECT_EQ(inspector.page()->entry().name, "Beta");
    // An id that no competitor of the run has removes the page; the earlier competitor must not
    // stay on show.
    window.setCompetitorSelection(QStringLiteral("999"));
    EXPECT_EQ(inspector.page(), nullptr);
}

} // namespace
} // namespace vantora
