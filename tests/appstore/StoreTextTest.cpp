/*
 * Checks the plain text and data helpers behind the App Store code: finding an app id in typed
 * text, shortening descriptions, and turning search tops and classifier answers into JSON and
 * back. No server or store is involved; each test passes values in and compares what comes out, or
 * expects the error thrown.
 */
#include <gtest/gtest.h>

#include "appstore/AimAnswer.h"
#include "appstore/AppReference.h"
#include "appstore/AppStoreError.h"
#include "appstore/SearchTop.h"
#include "appstore/StoreText.h"
#include "platform/JsonDecode.h"

namespace vantora {
namespace {

TEST(AppReference, ReadsBareIdsAndStoreLinks) {
    // A storefront is taken from a link only in lower case, so "/GB/" gives the id alone. The
    // digits after "id" are read up to the first other character, so "id12abc" gives 12.
    const struct {
        QString text;
        AppReference reference;
    } cases[] = {
        {" 284 ", {"284", std::nullopt}},
        {"https://apps.apple.com/gb/app/some-name/id555", {"555", "gb"}},
        {"https://apps.apple.com/GB/app/some-name/id555", {"555", std::nullopt}},
        {"https://apps.apple.com/us/app/x/id12abc", {"12", "us"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseAppReference(c.text), c.reference);
    }
    // Blank text, an "id" without a slash before it and digits outside ASCII all have to be
    // refused.
    for (const QString& text :
         {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("apps.apple.com id55"),
          QString::fromUtf8("١٢٣"), QString::fromUtf8("/id١٢")}) {
        SCOPED_TRACE(text.toStdString());
        try {
            parseAppReference(text);
            FAIL();
        } catch (const AppStoreError& error) {
            EXPECT_EQ(error.message(), "Cannot find an App Store id in \"" + text + "\".");
        }
    }
}

TEST(StoreText, CollapsesWhiteSpaceAndCutsAtTheLastSpace) {
    EXPECT_EQ(collapseWhitespace(QStringLiteral("a\n\nb \tc")), "a b c");
    EXPECT_EQ(collapseWhitespace(std::nullopt), "");
    const QString solid(300, u'x');
    // Without a space to cut at, the text is cut hard at 200 characters.
    EXPECT_EQ(collapseWhitespace(solid), solid.left(200));
    // The word ending at character 200 is complete, yet the cut falls before the last space.
    const QString words = QString(195, u'a') + " bbbb " + QString(50, u'c');
    EXPECT_EQ(collapseWhitespace(words), QString(195, u'a'));
    // Characters, not UTF-16 units, are counted.
    const QString flags = QString::fromUtf8("🇬🇧").repeated(201);
    EXPECT_EQ(collapseWhitespace(flags), QString::fromUtf8("🇬🇧").repeated(200));
}

QList<ITunesApp> itunesApps(int count) {
    QList<ITunesApp> list;
    for (int i = 0; i < count; ++i) {
        ITunesApp app;
        app.trackId = 100 + i;
        app.trackName = QStringLiteral("App %1").arg(i);
        list.append(app);
    }
    return list;
}

TEST(SearchTop, SummarisesTenEntriesAndAHundredNames) {
    // Of 150 results, ten are kept in full and a hundred by name, while the count still tells of
    // all 150.
    const SearchTop big = SearchTop::fromResults("2026-03-01", itunesApps(150));
    EXPECT_EQ(big.entries.size(), 10);
    EXPECT_EQ(big.names.size(), 100);
    EXPECT_EQ(big.resultCount, 150);
    EXPECT_EQ(big.entries[0], (SearchTop::Entry{"100", "App 0", 0, "", ""}));
    const SearchTop small = SearchTop::fromResults("2026-03-01", itunesApps(3));
    EXPECT_EQ(small.entries.size(), 3);
    EXPECT_EQ(small.resultCount, 3);
    const SearchTop none = SearchTop::fromResults("2026-03-01", {});
    EXPECT_EQ(SearchTop::decode(none.encode()), none);
    EXPECT_EQ(SearchTop::decode(big.encode()), big);
    // Only the order of two names differs, and that is enough to make the tops unequal.
    SearchTop swapped = small;
    std::swap(swapped.names[0], swapped.names[1]);
    EXPECT_NE(swapped, small);
}

TEST(SearchTop, DecodingNeedsEveryMember) {
    QJsonObject entry = SearchTop::Entry{"1", "A", 0, "", ""}.toJson();
    // An empty genre is valid, as the entry shows, but an absent one is an error.
    entry.remove("genre");
    QJsonObject top = SearchTop::fromResults("2026-03-01", {}).toJson();
    top.insert("entries", QJsonArray{entry});
    EXPECT_THROW(SearchTop::fromJson(top), DecodingError);
    EXPECT_THROW(AimAnswer::fromJson(QJsonObject{{"value", 0.5}}), DecodingError);
    EXPECT_TRUE(decodeAimTable(encodeAimTable({})).isEmpty());
    const QHash<QString, AimAnswer> table{{"1", {0.25, "2026-03-01"}}};
    EXPECT_EQ(decodeAimTable(encodeAimTable(table)), table);
}

} // namespace
} // namespace vantora
