/*
 * Checks the search behind the storefront picker as a plain value, built from a query and a list
 * of suggestions and then asked for its matches, titles and the choice Return makes. That choice
 * is the first match when something is typed, otherwise the first suggestion, otherwise the first
 * row of the table. Several expectations use storefrontTable() itself, so they keep holding when
 * the table changes size.
 */
#include <gtest/gtest.h>

#include "ui/domain/StorefrontSearch.h"

namespace vantora {
namespace {

QStringList storefrontSearchNames(const QList<Storefront>& stores) {
    QStringList names;
    for (const Storefront& store : stores) {
        names.append(store.name());
    }
    return names;
}

TEST(StorefrontSearchTest, MatchesNamesInAnyCaseAndCodesExactly) {
    struct Case {
        QString query;
        QStringList expected;
    };
    // Spaces around the query are dropped, and the letters may stand anywhere in a name: "ger" is
    // found inside Algeria, Niger and Nigeria. Germany answers "de" through its code, since its
    // name does not contain those letters.
    const QList<Case> cases{
        {QStringLiteral("de"), {QStringLiteral("Cape Verde"), QStringLiteral("Denmark"),
                                QStringLiteral("Germany"), QStringLiteral("Sweden")}},
        {QStringLiteral("Turkiye"), {}},
        {QStringLiteral("  Ger  "), {QStringLiteral("Algeria"), QStringLiteral("Germany"),
                                     QStringLiteral("Niger"), QStringLiteral("Nigeria")}},
    };
    for (const Case& c : cases) {
        const StorefrontSearch search(c.query, {});
        const QStringList names = storefrontSearchNames(search.allMatches());
        EXPECT_EQ(names, c.expected) << c.query.toStdString();
    }
    // A code matches whatever its case; "us" is also inside names such as Australia.
    for (const QString& query : {QStringLiteral("us"), QStringLiteral("US"), QStringLiteral("Us")}) {
        const QStringList names = storefrontSearchNames(StorefrontSearch(query, {}).allMatches());
        EXPECT_TRUE(names.contains(QStringLiteral("United States")));
        EXPECT_TRUE(names.contains(QStringLiteral("Australia")));
    }
}

TEST(StorefrontSearchTest, ReturnChoosesTheFirstMatchElseTheFirstSuggestionElseTheFirstRow) {
    const StorefrontSearch typed(QStringLiteral("de"), {});
    ASSERT_TRUE(typed.firstMatch());
    EXPECT_EQ(typed.firstMatch()->code(), QStringLiteral("cv"));
    EXPECT_EQ(typed.submitChoice()->code(), QStringLiteral("cv"));

    // Spaces alone filter nothing, so there is no first match and Return falls back to the
    // suggestion. The title still reads "Matches", unlike that of an empty query.
    const StorefrontSearch spaces(QStringLiteral("   "), {{QStringLiteral("jp"), QStringLiteral("plan")}});
    EXPECT_FALSE(spaces.firstMatch());
    EXPECT_EQ(spaces.submitChoice()->code(), QStringLiteral("jp"));
    EXPECT_EQ(spaces.allSectionTitle(), QStringLiteral("Matches"));
    EXPECT_EQ(spaces.allMatches().size(), storefrontTable().size());

    const StorefrontSearch empty(QString(), {});
    EXPECT_EQ(empty.submitChoice()->code(), storefrontTable().first().code());
    EXPECT_EQ(empty.allSectionTitle(), QStringLiteral("All storefronts"));

    // A typed query without a match yields no choice at all; it must not fall back to the first
    // row, as an empty query does.
    const StorefrontSearch nothing(QStringLiteral("zzz"), {});
    EXPECT_FALSE(nothing.submitChoice());
    EXPECT_EQ(nothing.emptyText(), QStringLiteral("No storefront matches “zzz”"));
}

TEST(StorefrontSearchTest, SuggestionsComeFirstAndUnknownCodesStillGetARow) {
    // The query narrows the suggestions too: "germ" keeps DE through its name and drops fr. The
    // code comes back in lower case whatever the case it was given in.
    const StorefrontSearch search(QStringLiteral("germ"),
                                  {{QStringLiteral("DE"), QStringLiteral("40 from search")},
                                   {QStringLiteral("fr"), QStringLiteral("plan")}});
    const QList<SuggestedMatch> suggested = search.suggestedMatches();
    ASSERT_EQ(suggested.size(), 1);
    EXPECT_EQ(suggested.first().store.code(), QStringLiteral("de"));
    EXPECT_EQ(suggested.first().note, QStringLiteral("40 from search"));
    EXPECT_EQ(search.firstMatch()->code(), QStringLiteral("de"));

    // A suggested code outside the table is kept as a row rather than dropped, again in lower
    // case.
    const StorefrontSearch unknown(QString(), {{QStringLiteral("XK"), QStringLiteral("plan")}});
    ASSERT_EQ(unknown.suggestedMatches().size(), 1);
    EXPECT_EQ(unknown.suggestedMatches().first().store.code(), QStringLiteral("xk"));
    EXPECT_EQ(StorefrontSearch::placeholder(),
              QStringLiteral("Search %1 storefronts").arg(storefrontTable().size()));
}

} // namespace
} // namespace vantora
