#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "analysis/AnalysisSession.h"
#include "appstore/CompetitorStore.h"
#include "support/FakeAnswer.h"
#include "ui/competitors/CompetitorsFixture.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ReviewCard.h"
#include "ui/kit/InputField.h"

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

class ReviewBrowserTest : public test::CompetitorsFixture {};

TEST_F(ReviewBrowserTest, ARefreshLeavesTheWordsFieldAsTheUserHasIt) {
    server.answer("GET", "/us/rss/customerreviews/page=1/id=12/sortby=mostrecent/json",
                  test::FakeAnswer::json(200, reviewFeed(7)));
    CompetitorStore& store = services->analysis().competitors();
    ReviewBrowser browser(store, QStringLiteral("12"), QStringLiteral("us"), 4.5, 5);
    browser.resize(700, 900);
    browser.show();
    QApplication::setActiveWindow(&browser);
    store.loadFirstPage(QStringLiteral("12"), QStringLiteral("us"),
                        CompetitorStore::ReviewSort::Recent);
    ASSERT_TRUE(waitUntil([&] { return browser.cards().size() == 5; }));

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

} // namespace
} // namespace vantora
