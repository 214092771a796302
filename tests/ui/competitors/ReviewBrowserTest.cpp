#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "appstore/CompetitorStore.h"
#include "support/FakeAnswer.h"
#include "ui/competitors/CompetitorsFixture.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ReviewCard.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/StarDistribution.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

// A review feed of `count` four-star reviews titled "Review 0", "Review 1" and so on.
QByteArray reviewFeed(int count) {
    QJsonArray entries;
    for (int index = 0; index < count; ++index) {
        const QString title = QStringLiteral("Review %1").arg(index);
        entries.append(QJsonObject{
            {"id", QJsonObject{{"label", QStringLiteral("r%1").arg(index)}}},
            {"im:rating", QJsonObject{{"label", index == 0 ? "5" : "4"}}},
            {"title", QJsonObject{{"label", title}}},
            {"content", QJsonObject{{"label", "Body of " + title + "."}}},
            {"im:version", QJsonObject{{"label", "3.2"}}},
            {"author", QJsonObject{{"name", QJsonObject{{"label", "Ann"}}}}}});
    }
    return QJsonDocument(QJsonObject{{"feed", QJsonObject{{"entry", entries}}}}).toJson();
}

class ReviewBrowserTest : public test::CompetitorsFixture {
protected:
    // Shows the browser in front and has the store read the first page of the newest reviews;
    // true once its first five cards are there.
    static bool showFirstPage(ReviewBrowser& browser, CompetitorStore& store) {
        browser.resize(700, 900);
        browser.show();
        QApplication::setActiveWindow(&browser);
        store.loadFirstPage(QStringLiteral("12"), QStringLiteral("us"),
                            CompetitorStore::ReviewSort::Recent);
        return waitUntil([&browser] { return browser.cards().size() == 5; });
    }
};

TEST_F(ReviewBrowserTest, ARefreshLeavesTheWordsFieldAsTheUserHasIt) {
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, reviewFeed(7)));
    CompetitorStore& store = services->analysis().competitors();
    ReviewBrowser browser(store, QStringLiteral("12"), QStringLiteral("us"), 4.5, 5);
    ASSERT_TRUE(showFirstPage(browser, store));

    auto* words = browser.findChild<InputField*>(QStringLiteral("reviewWords"));
    ASSERT_NE(words, nullptr);
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(words->editor());
    ASSERT_FALSE(editor.isNull());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Review 1"));
    // Every key the user types filters the cards, and each filtering redraws them.
    ASSERT_TRUE(waitUntil([&] { return browser.cards().size() == 1; }));
    editor->setSelection(7, 1);

    // Picking a star and the store telling of a change both redraw the page while the user is
    // still in the field.
    QSignalSpy edits(words, &InputField::edited);
    const QString before = browser.summaryText();
    browser.toggleStar(4);
    ASSERT_TRUE(waitUntil([&] { return browser.summaryText() != before; }));
    // The other order is not served: its read fails, and the store tells of it.
    store.loadFirstPage(QStringLiteral("12"), QStringLiteral("us"),
                        CompetitorStore::ReviewSort::Helpful);
    ASSERT_TRUE(waitUntil([&] {
        return store.firstPageFailed(QStringLiteral("12"), QStringLiteral("us"),
                                     CompetitorStore::ReviewSort::Helpful);
    }));
    QCoreApplication::processEvents();

    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(words->editor(), editor.data());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), QStringLiteral("Review 1"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(edits.count(), 0);

    // Typing on goes on filtering in the same field.
    QTest::keyClicks(editor, QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return browser.cards().isEmpty(); }));
    EXPECT_EQ(browser.filter().text, QStringLiteral("Review x"));
    EXPECT_TRUE(editor->hasFocus());
}

// The button the browser shows now: the one of an earlier refresh is on its way out.
QAbstractButton* showMoreButton(const ReviewBrowser& browser) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return browser.findChild<QAbstractButton*>(QStringLiteral("showMoreReviews"));
}

// Clicks on the middle of the star row of `stars` in the browser's histogram.
bool clickStarRow(ReviewBrowser& browser, int stars) {
    auto* histogram = browser.findChild<StarDistribution*>();
    if (histogram == nullptr) {
        return false;
    }
    for (int y = 0; y < histogram->height(); ++y) {
        const QPoint point(histogram->width() / 2, y);
        const std::optional<int> row = histogram->rowAt(point);
        if (row && histogram->rows().at(*row).stars == stars) {
            QTest::mouseClick(histogram, Qt::LeftButton, {}, point);
            return true;
        }
    }
    return false;
}

// Show More adds two pages of five at a time (5, 15, 25, then the last 5 of 30), its button
// saying how many come; a keystroke in the words field, another order or a star picked starts
// again at the first five.
TEST_F(ReviewBrowserTest, ShowMoreAddsTwoPagesAndAFilterOrSortStartsAgain) {
    for (const char* sortedBy : {"mostrecent", "mosthelpful"}) {
        server.answer("GET",
                      QStringLiteral("/us/rss/customerreviews/page=1/id=12/sortby=%1/json")
                          .arg(QLatin1String(sortedBy)),
                      test::FakeAnswer::json(200, reviewFeed(30)));
    }
    const struct {
        const char* name;
        std::function<void(ReviewBrowser&)> change;
        // The cards that match once the change is made.
        int matching;
    } cases[] = {
        {"a keystroke in the words field",
         [](ReviewBrowser& browser) {
             auto* words = browser.findChild<InputField*>(QStringLiteral("reviewWords"));
             ASSERT_NE(words, nullptr);
             words->editor()->setFocus();
             QTest::keyClick(words->editor(), Qt::Key_R, Qt::ShiftModifier);
         },
         30},
        {"another order",
         [](ReviewBrowser& browser) {
             auto* sorts = browser.findChild<GlassSegmented*>();
             ASSERT_NE(sorts, nullptr);
             QTest::mouseClick(sorts->segmentButtons().at(1), Qt::LeftButton);
             ASSERT_EQ(browser.sort(), CompetitorStore::ReviewSort::Helpful);
         },
         30},
        {"a star picked",
         [](ReviewBrowser& browser) { ASSERT_TRUE(clickStarRow(browser, 4)); },
         29},
    };
    CompetitorStore& store = services->analysis().competitors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewBrowser browser(store, QStringLiteral("12"), QStringLiteral("us"), 4.5, 5);
        ASSERT_TRUE(showFirstPage(browser, store));

        const struct {
            int cards;
            const char* button;
        } pages[] = {{15, "Show 10 More"}, {25, "Show 5 More"}, {30, nullptr}};
        ASSERT_NE(showMoreButton(browser), nullptr);
        EXPECT_EQ(showMoreButton(browser)->text(), QStringLiteral("Show 10 More"));
        // A link in 12-point medium type, not a pill.
        ASSERT_NE(qobject_cast<LinkButton*>(showMoreButton(browser)), nullptr);
        EXPECT_EQ(showMoreButton(browser)->font().pixelSize(), 12);
        EXPECT_EQ(showMoreButton(browser)->font().weight(), QFont::Medium);
        for (const auto& page : pages) {
            QTest::mouseClick(showMoreButton(browser), Qt::LeftButton);
            ASSERT_EQ(browser.cards().size(), page.cards);
            if (page.button) {
                ASSERT_NE(showMoreButton(browser), nullptr);
                EXPECT_EQ(showMoreButton(browser)->text(), QLatin1String(page.button));
            } else {
                EXPECT_EQ(showMoreButton(browser), nullptr);
            }
        }

        c.change(browser);
        if (!waitUntil([&] { return browser.cards().size() == 5; })) {
            ADD_FAILURE() << "still " << browser.cards().size() << " cards";
            continue;
        }
        ASSERT_NE(showMoreButton(browser), nullptr);
        EXPECT_EQ(showMoreButton(browser)->text(), QStringLiteral("Show 10 More"));
        QTest::mouseClick(showMoreButton(browser), Qt::LeftButton);
        EXPECT_EQ(browser.cards().size(), qMin(15, c.matching));
    }
}

// Load All reads every page; once the whole list is held the control says so in a line of
// text beside a checkmark, and offers nothing more to press.
TEST_F(ReviewBrowserTest, AFullReadEndsInALineSayingAllAreLoaded) {
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, reviewFeed(30)));
    server.answer("GET", "/us/rss/customerreviews/page=2/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, reviewFeed(0)));
    CompetitorStore& store = services->analysis().competitors();
    ReviewBrowser browser(store, QStringLiteral("12"), QStringLiteral("us"), 4.5, 5);
    ASSERT_TRUE(showFirstPage(browser, store));
    EXPECT_EQ(browser.readAllText(), QStringLiteral("Load All Reviews"));
    // The version pill opens a menu, and says so to assistive technology.
    QAccessibleInterface* versions = QAccessible::queryAccessibleInterface(
        browser.findChild<PillButton*>(QStringLiteral("reviewVersions")));
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(versions->state().hasPopup);
    auto* loadAll = browser.findChild<PillButton*>(QStringLiteral("loadAll"));
    ASSERT_NE(loadAll, nullptr);
    QTest::mouseClick(loadAll, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return browser.readAllText() == QStringLiteral("All 30 loaded"); }));
    // A widget added to a shown layout is shown at the next turn.
    QCoreApplication::processEvents();
    const auto shown = [&browser](const char* name) -> QWidget* {
        for (QWidget* widget : browser.findChildren<QWidget*>(QString::fromUtf8(name))) {
            if (widget->isVisibleTo(&browser)) {
                return widget;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(shown("loadAll"), nullptr);
    QWidget* done = shown("allLoaded");
    ASSERT_NE(qobject_cast<KitLabel*>(done), nullptr);
    EXPECT_EQ(done->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(done->font().pixelSize(), 12);
    EXPECT_NE(done->parentWidget()->findChild<SymbolGlyph*>(), nullptr);
}

// A star row picked, by the pointer or by the keyboard, rebuilds the histogram round it; the
// focus stays in the browser, on the row built again, rather than going on to the window's
// first control (the sidebar's in the program's window).
TEST_F(ReviewBrowserTest, PickingAStarKeepsTheFocusOnItsRow) {
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, reviewFeed(7)));
    CompetitorStore& store = services->analysis().competitors();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new PillButton(QStringLiteral("Switch App"), PillButton::Kind::secondary);
    column->addWidget(first);
    auto* browser = new ReviewBrowser(store, QStringLiteral("12"), QStringLiteral("us"), 4.5, 5);
    column->addWidget(browser);
    window.resize(700, 950);
    window.show();
    QApplication::setActiveWindow(&window);
    store.loadFirstPage(QStringLiteral("12"), QStringLiteral("us"),
                        CompetitorStore::ReviewSort::Recent);
    ASSERT_TRUE(waitUntil([browser] { return browser->cards().size() == 5; }));
    const auto shownStars = [browser]() -> QWidget* {
        for (StarDistribution* stars : browser->findChildren<StarDistribution*>()) {
            if (stars->isVisible()) {
                return stars;
            }
        }
        return nullptr;
    };
    QWidget* clicked = shownStars();
    ASSERT_TRUE(clickStarRow(*browser, 4));
    // The row is built again at a later turn of the loop, and takes the focus back then.
    waitUntil([&] {
        return QApplication::focusWidget() != nullptr && shownStars() != clicked &&
               QApplication::focusWidget() == shownStars();
    });
    EXPECT_NE(shownStars(), clicked);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, first);
    EXPECT_EQ(focused, shownStars()) << focused->metaObject()->className();
    // The row built again is the clicked one, so Space picks that star off again, and the focus
    // stays on it once more.
    EXPECT_EQ(static_cast<StarDistribution*>(focused)->currentStars(), 4);
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_TRUE(browser->filter().stars.isEmpty());
    waitUntil([&] {
        return QApplication::focusWidget() != nullptr && QApplication::focusWidget() != focused &&
               QApplication::focusWidget() == shownStars();
    });
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), shownStars())
        << QApplication::focusWidget()->metaObject()->className();
}

} // namespace
} // namespace vantora
