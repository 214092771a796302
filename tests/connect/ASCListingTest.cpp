/*
 * Checks value equality of the listing types and the lookup of a locale's entry in a list. One
 * helper builds locale entries that differ only in code and name, so each comparison turns on the
 * single field a test varies.
 */
#include <gtest/gtest.h>

#include "connect/ASCApp.h"
#include "connect/ASCListing.h"

namespace vantora {
namespace {

ASCLocaleListing locale(const QString& code, const QString& name = QStringLiteral("Tidewell")) {
    return {code,
            name,
            QStringLiteral("Tides"),
            QStringLiteral("tide,sail"),
            QStringLiteral("About"),
            QString()};
}

TEST(ASCListingTest, TextsCompareInCanonicalFormAndLocalesInOrder) {
    EXPECT_EQ(locale(QStringLiteral("fr-FR"), QStringLiteral("Caf\u00e9")),
              locale(QStringLiteral("fr-FR"), QStringLiteral("Cafe\u0301")));
    // Only the encoding of an accent is levelled out; a change of letter case still counts as a
    // different name.
    EXPECT_NE(locale(QStringLiteral("fr-FR"), QStringLiteral("Café")),
              locale(QStringLiteral("fr-FR"), QStringLiteral("café")));

    const ASCVersionListing ordered{
        QStringLiteral("2.0"),
        QStringLiteral("READY_FOR_SALE"),
        true,
        {locale(QStringLiteral("en-US")), locale(QStringLiteral("de-DE"))}};
    ASCVersionListing swapped = ordered;
    // Both versions hold the same two locales, so the inequality below comes from their order
    // alone.
    std::swap(swapped.locales[0], swapped.locales[1]);
    EXPECT_NE(ordered, swapped);
    ASCVersionListing notLive = ordered;
    notLive.isLive = false;
    EXPECT_NE(ordered, notLive);

    const ASCListing bare{QStringLiteral("1"), QStringLiteral("en-US"), std::nullopt, std::nullopt};
    ASCListing withLive = bare;
    // The two listings now differ only in whether live holds a value.
    withLive.live = ordered;
    EXPECT_EQ(bare, bare);
    EXPECT_NE(bare, withLive);

    const ASCApp app{QStringLiteral("1"), QStringLiteral("Tidewell"), QStringLiteral("com.t"),
                     QStringLiteral("en-US")};
    ASCApp otherLocale = app;
    otherLocale.primaryLocale = QStringLiteral("de-DE");
    EXPECT_NE(app, otherLocale);
    EXPECT_EQ(app.id, otherLocale.id);
}

TEST(ASCListingTest, FindsTheFirstEntryOfTheExactLocale) {
    const QList<ASCLocaleListing> locales{
        locale(QStringLiteral("en-US"), QStringLiteral("First")), locale(QStringLiteral("en-GB")),
        locale(QStringLiteral("en-US"), QStringLiteral("Second"))};
    EXPECT_EQ(ASCLocaleListing::find(locales, QStringLiteral("en-US"))->name,
              QStringLiteral("First"));
    // Codes match letter for letter, so en-us does not find en-US.
    EXPECT_FALSE(ASCLocaleListing::find(locales, QStringLiteral("en-us")));
    EXPECT_FALSE(ASCLocaleListing::find(locales, QStringLiteral("en-AU")));
    // An empty list gives an empty result, just as an unknown locale does.
    EXPECT_FALSE(ASCLocaleListing::find({}, QStringLiteral("en-US")));
}

} // namespace
} // namespace vantora
