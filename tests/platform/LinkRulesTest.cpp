/*
 * Checks which URLs count as web links, which of them sit on a given domain, and how page
 * addresses are built from an id and a storefront. Each check is a static call, so the tests need
 * no setup or order.
 */
#include <gtest/gtest.h>

#include <QList>

#include "platform/LinkRules.h"

using namespace vantora;

TEST(LinkRulesTest, OnlyWebLinksCount) {
    const QList<std::pair<QString, bool>> cases = {
        {"https://apps.apple.com/us/app/id1", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"https://", false},
        {"vantora://callback", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LinkRules::isWebLink(QUrl(text)), expected) << text.toStdString();
    }
}

TEST(LinkRulesTest, AppLinkHostIsTheDomainOrASubdomainWithoutCase) {
    const QString domain = QStringLiteral("apple.com");
    // One refused host merely ends with the domain's letters, with no dot before them, and another
    // merely begins with them, so a plain suffix or prefix match would fail here.
    const QList<std::pair<QString, bool>> cases = {
        {"https://apple.com/x", true},
        {"https://Apps.APPLE.com/us/app/id1", true},
        {"http://apps.apple.com", true},
        {"https://evilapple.com", false},
        {"https://apple.com.evil.net", false},
        {"ftp://apps.apple.com", false},
        {"itms-apps://apps.apple.com/app/id1", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LinkRules::isAppLinkHost(QUrl(text), domain), expected) << text.toStdString();
    }
}

TEST(LinkRulesTest, ProductPageUsesAWebLinkElseBuildsFromIdAndStorefront) {
    EXPECT_EQ(LinkRules::productPage("https://example.com/p", "1", "us"),
              QUrl("https://example.com/p"));
    EXPECT_EQ(LinkRules::productPage("", "123", "US"), QUrl("https://apps.apple.com/us/app/id123"));
    // An unusable link is passed over, not an error: the page is still built from the id.
    EXPECT_EQ(LinkRules::productPage("file:///bin/sh", "123", "gb"),
              QUrl("https://apps.apple.com/gb/app/id123"));
    EXPECT_EQ(LinkRules::productPage("", "12a", "us"), std::nullopt);
    EXPECT_EQ(LinkRules::productPage("", "123", "../x"), std::nullopt);
    EXPECT_EQ(LinkRules::productPage("", "123", "usa"), std::nullopt);
    EXPECT_EQ(LinkRules::connectPage("42"),
              QUrl("https://appstoreconnect.apple.com/apps/42/distribution"));
    // A slash in the id would add a path segment.
    EXPECT_EQ(LinkRules::connectPage("4/2"), std::nullopt);
}
