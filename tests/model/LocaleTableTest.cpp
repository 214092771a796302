/*
 * Pins the lookups between locales and App Store storefronts in both directions. The lookup for
 * any locale always ends at a storefront, the one for publishing answers only where the storefront
 * puts that locale first, and the reverse one picks among an app's locales and tells whether the
 * pick is a fallback. Hand-written cases are joined by sweeps over the storefront table, so that a
 * table edit which makes the lookups disagree fails here.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/LocaleTable.h"
#include "model/Storefront.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

// Every locale a storefront lists, in table order, each once.
QStringList localesUsedByStorefronts() {
    // A list with a linear search is used because a QSet would lose the table order.
    QStringList locales;
    for (const Storefront& storefront : storefrontTable()) {
        for (const QString& locale : storefront.locales()) {
            if (!locales.contains(locale)) {
                locales.append(locale);
            }
        }
    }
    return locales;
}

TEST(LocaleTableTest, StorefrontForLocaleUsesTheTableThenTheLanguage) {
    struct Case {
        QString locale;
        QString storefront;
    };
    // An exact entry wins, then the language part: pt-AO has no entry of its own and goes by pt to
    // br, and anything unmatched, such as nb, ends at us. Matching is case-sensitive, so pt-br
    // still reaches br through pt while PT-BR falls to us. Empty pieces between hyphens are
    // skipped, which is why --de--x gives de, but a leading space is not trimmed.
    const Case cases[] = {
        {u"en-US"_s, u"us"_s},   {u"en-GB"_s, u"gb"_s},  {u"fr-CA"_s, u"ca"_s},
        {u"en-CA"_s, u"ca"_s},   {u"ta-IN"_s, u"in"_s},  {u"hi"_s, u"in"_s},
        {u"ca"_s, u"es"_s},      {u"es-ES"_s, u"es"_s},  {u"bn-BD"_s, u"bd"_s},
        {u"zh-Hant"_s, u"tw"_s}, {u"uk"_s, u"ua"_s},     {u"sl-SI"_s, u"si"_s},
        {u"es-419"_s, u"mx"_s},  {u"pt-AO"_s, u"br"_s},  {u"fr-BE"_s, u"fr"_s},
        {u"de-AT"_s, u"de"_s},   {u"en-IE"_s, u"us"_s},  {u"nb"_s, u"us"_s},
        {u"pt-br"_s, u"br"_s},   {u"PT-BR"_s, u"us"_s},  {u"-pt"_s, u"br"_s},
        {u"--de--x"_s, u"de"_s}, {u"es"_s, u"mx"_s},     {u"--"_s, u"us"_s},
        {QString(), u"us"_s},    {u" pt-BR"_s, u"us"_s}, {u"zh-hans"_s, u"us"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storefrontCodeForLocale(c.locale), c.storefront) << c.locale.toStdString();
    }
}

// A locale a storefront lists leads back to a storefront that lists it too; only bn-BD
// serves a storefront the program does not know.
TEST(LocaleTableTest, StorefrontLocalesLeadBackToTheirStorefronts) {
    for (const QString& locale : localesUsedByStorefronts()) {
        const QString code = storefrontCodeForLocale(locale);
        if (locale == u"bn-BD") {
            // Asserting that the code is absent makes the exception fail as soon as bd joins the
            // table, so it cannot outlive its reason.
            EXPECT_FALSE(std::any_of(storefrontTable().begin(), storefrontTable().end(),
                                     [&](const Storefront& s) { return s.code() == code; }));
            continue;
        }
        // Being listed is enough here; the locale need not come first. For example hi leads to in,
        // which lists en-GB ahead of it.
        EXPECT_TRUE(storefrontForCode(code).locales().contains(locale))
            << locale.toStdString() << " -> " << code.toStdString();
    }
}

TEST(LocaleTableTest, PublishLocaleNeedsAStorefrontThatPrefersIt) {
    struct Case {
        QString locale;
        std::optional<QString> storefront;
    };
    // The empty answers include locales that do have a storefront in the wider lookup: fr-CA leads
    // to ca there, but ca prefers en-CA, so nothing is published from it. Spelling must match
    // exactly, so en-us gets no answer either.
    const Case cases[] = {
        {u"en-US"_s, u"us"_s},   {u"en-GB"_s, u"gb"_s}, {u"pt-BR"_s, u"br"_s},
        {u"zh-Hant"_s, u"tw"_s}, {u"es-ES"_s, u"es"_s}, {u"ja"_s, u"jp"_s},
        {u"fr-CA"_s, {}},        {u"hi"_s, {}},         {u"tr"_s, {}},
        {u"ar-SA"_s, {}},        {u"bn-BD"_s, {}},      {u"en-us"_s, {}},
        {u"xx"_s, {}},           {QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storefrontCodeForPublishLocale(c.locale), c.storefront) << c.locale.toStdString();
    }

    QStringList answered;
    for (const QString& locale : localesUsedByStorefronts()) {
        // Each answer must agree with two other sources: the wider lookup gives the same code, and
        // that storefront lists the locale first.
        if (const auto code = storefrontCodeForPublishLocale(locale)) {
            answered.append(locale);
            EXPECT_EQ(*code, storefrontCodeForLocale(locale)) << locale.toStdString();
            EXPECT_EQ(storefrontForCode(*code).locales().first(), locale);
        }
    }
    // Sorting frees the expected list from the table order. Spelling out all 18 locales reveals
    // one that gains or loses its storefront through a table edit.
    answered.sort();
    EXPECT_EQ(answered,
              QStringList({u"de-DE"_s, u"en-AU"_s, u"en-CA"_s, u"en-GB"_s, u"en-US"_s, u"es-ES"_s,
                           u"es-MX"_s, u"fr-FR"_s, u"it"_s, u"ja"_s, u"ko"_s, u"nl-NL"_s,
                           u"pt-BR"_s, u"pt-PT"_s, u"ru"_s, u"sv"_s, u"zh-Hans"_s, u"zh-Hant"_s}));
}

TEST(LocaleTableTest, LocaleForStorefrontPrefersTheStorefrontsOwnLocales) {
    struct Case {
        QString storefront;
        QStringList appLocales;
        QString primary;
        std::optional<StorefrontLocale> expected;
    };
    // The choice runs through the storefront's own locales in its order, then the primary locale
    // if the app has it, then another locale of the app, and gives nothing when the app has none.
    // Only the storefront's first locale counts as no fallback. With ja and ko for br and a
    // primary en-US that the app lacks, the answer is ja.
    const Case cases[] = {
        {u"br"_s, {u"en-US"_s, u"pt-BR"_s}, u"en-US"_s, StorefrontLocale{u"pt-BR"_s, false}},
        {u"BR"_s, {u"en-US"_s, u"pt-BR"_s}, u"en-US"_s, StorefrontLocale{u"pt-BR"_s, false}},
        // in lists en-GB first, so hi is a stand-in even though it serves in.
        {u"in"_s, {u"hi"_s, u"ja"_s}, u"ja"_s, StorefrontLocale{u"hi"_s, true}},
        // Storefront order wins over the app's order.
        {u"ch"_s, {u"it"_s, u"fr-FR"_s}, u"it"_s, StorefrontLocale{u"fr-FR"_s, true}},
        {u"br"_s, {u"en-US"_s}, u"en-US"_s, StorefrontLocale{u"en-US"_s, true}},
        {u"br"_s, {u"ja"_s, u"en-US"_s}, u"en-US"_s, StorefrontLocale{u"en-US"_s, true}},
        // A primary locale the app does not have is passed over.
        {u"br"_s, {u"ja"_s, u"ko"_s}, u"en-US"_s, StorefrontLocale{u"ja"_s, true}},
        {u"aq"_s, {u"ko"_s, u"en-US"_s}, u"en-US"_s, StorefrontLocale{u"en-US"_s, true}},
        {u"br"_s, {}, u"pt-BR"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storefront.toStdString() + " " + c.appLocales.join(u',').toStdString());
        const auto chosen = localeForStorefront(c.storefront, c.appLocales, c.primary);
        // ASSERT leaves the test on a mismatch, so the expected value is not dereferenced below
        // while it is empty.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->locale, c.expected->locale);
            EXPECT_EQ(chosen->isFallback, c.expected->isFallback);
        }
    }
}

} // namespace
} // namespace vantora
