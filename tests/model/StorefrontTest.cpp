/*
 * Pins the storefront table, the lookup by country code, the equality, hash and sentence name of a
 * storefront, and the flag emoji made from a code. The table tests walk the rows for rules and
 * order, while the lookup tests ask for codes both inside and outside the table and compare the
 * fields that come back. A code outside the table gets a storefront made for that call, so those
 * tests also check that it has no store id and no locales. The remaining tests build storefronts
 * by hand to reach names and ids that the table does not hold.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/Storefront.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

// Compares with the range a to z because QChar::isLower would also accept letters such as é.
bool isLowerAsciiLetter(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

TEST(StorefrontTableTest, RowsKeepTheirInvariants) {
    const QList<Storefront>& table = storefrontTable();
    // A wrong row count ends the test here, before the totals below are compared. Adding or
    // removing a row means changing this number, and the 43 below if the row has no store id.
    ASSERT_EQ(table.size(), 175);

    QSet<QString> codes;
    QSet<QString> ids;
    int withoutId = 0;
    QStringList nonAsciiNames;
    for (const Storefront& storefront : table) {
        SCOPED_TRACE(storefront.code().toStdString());
        const QString& code = storefront.code();
        EXPECT_TRUE(code.size() == 2 && isLowerAsciiLetter(code[0]) && isLowerAsciiLetter(code[1]));
        EXPECT_FALSE(codes.contains(code));
        codes.insert(code);
        // The id is the code itself, so the uniqueness of codes checked above carries over to ids.
        EXPECT_EQ(storefront.id(), code);

        // A store id may be absent, but one that is present must be six digits and belong to a
        // single row. With 43 rows lacking one, 175 - 43 = 132 ids go through these checks.
        if (const auto& id = storefront.storeFrontId()) {
            EXPECT_EQ(id->size(), 6);
            EXPECT_TRUE(std::all_of(id->begin(), id->end(), [](QChar c) { return c.isDigit(); }));
            EXPECT_FALSE(ids.contains(*id));
            ids.insert(*id);
        } else {
            ++withoutId;
        }
        EXPECT_FALSE(storefront.locales().isEmpty());
        for (const QString& locale : storefront.locales()) {
            EXPECT_FALSE(locale.isEmpty());
            // Each element must be one locale. This catches a row whose list was entered as a
            // single joined text such as "en-GB, fr-FR".
            EXPECT_FALSE(locale.contains(u',') || locale.contains(u' '));
        }
        // Names with a character above U+007F are collected in table order, so the comparison
        // after the loop fixes both which rows have them and how they are spelled, curly
        // apostrophe included.
        if (std::any_of(storefront.name().begin(), storefront.name().end(),
                        [](QChar c) { return c.unicode() > 0x7F; })) {
            nonAsciiNames.append(storefront.name());
        }
    }
    EXPECT_EQ(withoutId, 43);
    EXPECT_EQ(nonAsciiNames, QStringList({u"Cote d\u2019Ivoire"_s, u"T\u00fcrkiye"_s}));
}

TEST(StorefrontTableTest, RowsAreInCodePointOrderOfName) {
    const QList<Storefront>& table = storefrontTable();
    for (qsizetype i = 1; i < table.size(); ++i) {
        // Both names are turned into whole code points first, since comparing UTF-16 units would
        // put surrogate pairs before U+E000 to U+FFFF. The comparison is strict, so two equal
        // names in a row fail as well.
        const auto previous = table[i - 1].name().toUcs4();
        const auto current = table[i].name().toUcs4();
        EXPECT_TRUE(std::lexicographical_compare(previous.begin(), previous.end(), current.begin(),
                                                 current.end()))
            << table[i - 1].name().toStdString() << " / " << table[i].name().toStdString();
    }
}

TEST(StorefrontForCodeTest, FindsTableRowsInAnyCase) {
    struct Case {
        const char* code;
        const char* name;
        std::optional<QString> storeFrontId;
        const char* firstLocale;
    };
    const Case cases[] = {
        {"us", "United States", u"143441"_s, "en-US"},
        {"US", "United States", u"143441"_s, "en-US"},
        {"uS", "United States", u"143441"_s, "en-US"},
        {"gb", "United Kingdom", u"143444"_s, "en-GB"},
        {"GB", "United Kingdom", u"143444"_s, "en-GB"},
        {"af", "Afghanistan", std::nullopt, "en-GB"},
        {"CM", "Cameroon", std::nullopt, "fr-FR"},
        {"zw", "Zimbabwe", std::nullopt, "en-GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Storefront storefront = storefrontForCode(QString::fromUtf8(c.code));
        // The code comes back in lower case however it was asked for: "uS" gives "us".
        EXPECT_EQ(storefront.code(), QString::fromUtf8(c.code).toLower());
        EXPECT_EQ(storefront.name(), QString::fromUtf8(c.name));
        EXPECT_EQ(storefront.storeFrontId(), c.storeFrontId);
        // Must stop the test on an empty list, because first() below needs an element.
        ASSERT_FALSE(storefront.locales().isEmpty());
        EXPECT_EQ(storefront.locales().first(), QString::fromUtf8(c.firstLocale));
    }
    EXPECT_EQ(storefrontForCode(u"us"_s).locales(),
              QStringList({u"en-US"_s, u"ar-SA"_s, u"zh-Hans"_s, u"zh-Hant"_s, u"fr-FR"_s, u"ko"_s,
                           u"pt-BR"_s, u"ru"_s, u"es-MX"_s, u"vi"_s}));
    EXPECT_EQ(storefrontForCode(u"TR"_s).name(), u"T\u00fcrkiye"_s);
}

// Codes the table lacks get an English region name, or their own upper-cased text when no
// name is known; never a placeholder such as "Default" or "Unknown".
TEST(StorefrontForCodeTest, MakesUpStorefrontsForUnknownCodes) {
    struct Case {
        QString code;
        QString expectedCode;
        QString expectedName;
    };
    const Case cases[] = {
        {u"aq"_s, u"aq"_s, u"Antarctica"_s},
        {u"AQ"_s, u"aq"_s, u"Antarctica"_s},
        {u"eu"_s, u"eu"_s, u"European Union"_s},
        {u"qq"_s, u"qq"_s, u"QQ"_s},
        {u"xy"_s, u"xy"_s, u"XY"_s},
        {u"q"_s, u"q"_s, u"Q"_s},
        {u"usa"_s, u"usa"_s, u"USA"_s},
        {u" us "_s, u" us "_s, u" US "_s},
        {u"\u00dcs"_s, u"\u00fcs"_s, u"\u00dcS"_s},
        {u"u@s"_s, u"u@s"_s, u"U@S"_s},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const Storefront storefront = storefrontForCode(c.code);
        EXPECT_EQ(storefront.code(), c.expectedCode);
        EXPECT_EQ(storefront.name(), c.expectedName);
        EXPECT_FALSE(storefront.storeFrontId().has_value());
        EXPECT_TRUE(storefront.locales().isEmpty());
    }
    // Looking up an unknown code must not add the made-up storefront to the shared table.
    EXPECT_FALSE(storefrontTable().contains(storefrontForCode(u"aq"_s)));
}

TEST(StorefrontTest, EqualityComparesEveryFieldAndHashFollows) {
    const Storefront a(u"xx"_s, u"Name"_s, u"123456"_s, {u"en-GB"_s, u"fr-FR"_s});
    // Holds the same locales as a in another order. It shares a's id, which ignores locales, yet
    // is unequal because the order counts.
    const Storefront reordered(u"xx"_s, u"Name"_s, u"123456"_s, {u"fr-FR"_s, u"en-GB"_s});
    const Storefront noId(u"xx"_s, u"Name"_s, std::nullopt, {u"en-GB"_s, u"fr-FR"_s});
    // An optional that holds a null string is still a present id, which keeps this one distinct
    // from noId.
    const Storefront emptyId(u"xx"_s, u"Name"_s, QString(), {u"en-GB"_s, u"fr-FR"_s});
    const Storefront copy = a;

    EXPECT_EQ(a, copy);
    // The same seed goes to both calls, since a hash may only be compared with one made from an
    // equal seed.
    EXPECT_EQ(qHash(a, 7), qHash(copy, 7));
    EXPECT_EQ(a.id(), reordered.id());
    EXPECT_NE(a, reordered);
    EXPECT_NE(a, noId);
    EXPECT_NE(noId, emptyId);
    EXPECT_NE(qHash(noId), qHash(emptyId));
}

TEST(StorefrontTest, NameInSentenceTakesTheArticleWhereEnglishDoes) {
    QStringList withArticle;
    for (const Storefront& storefront : storefrontTable()) {
        const QString inSentence = storefront.storefrontNameInSentence();
        if (inSentence != storefront.name()) {
            EXPECT_EQ(inSentence, u"the "_s + storefront.name());
            withArticle.append(storefront.code());
        }
    }
    // The table is ordered by name, so the codes are sorted before they are joined and compared.
    withArticle.sort();
    EXPECT_EQ(withArticle.join(u' '), u"ae bs cg do gb gm ky mv nl ph sb tc us vg"_s);

    struct Case {
        QString name;
        QString expected;
    };
    // The rules match exact text and case. "United " needs its blank, so "Unitedland" gets no
    // article, whereas "Republic of" is a bare prefix and also takes "Republic ofland". "Islands"
    // counts at the end and with a capital, and a trailing blank is enough to stop "Gambia " from
    // matching.
    const Case cases[] = {
        {u"United Foo"_s, u"the United Foo"_s},
        {u"Unitedland"_s, u"Unitedland"_s},
        {u"Republic ofland"_s, u"the Republic ofland"_s},
        {u"Far Islands"_s, u"the Far Islands"_s},
        {u"Far islands"_s, u"Far islands"_s},
        {u"Islands of Far"_s, u"Islands of Far"_s},
        {u"netherlands"_s, u"netherlands"_s},
        {u"Gambia "_s, u"Gambia "_s},
        {u"Czechia"_s, u"Czechia"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const Storefront storefront(u"xx"_s, c.name, std::nullopt, {});
        EXPECT_EQ(storefront.storefrontNameInSentence(), c.expected) << c.name.toStdString();
    }
}

TEST(FlagEmojiTest, ShiftsEachScalarOfTwoCharacterCodes) {
    struct Case {
        QString code;
        QList<uint> scalars;
    };
    // A code is upper-cased and each scalar moves up by 0x1F1A5, the distance from 'A' (0x41) to
    // 0x1F1E6. For "us", 'U' is 0x55 and gives 0x1F1FA, and 'S' is 0x53 and gives 0x1F1F8. Codes
    // that are not two user-perceived characters long give an empty text.
    const Case cases[] = {
        {u"us"_s, {0x1F1FA, 0x1F1F8}},
        {u"US"_s, {0x1F1FA, 0x1F1F8}},
        {u"aq"_s, {0x1F1E6, 0x1F1F6}},
        {u"Zz"_s, {0x1F1FF, 0x1F1FF}},
        // Not checked against known countries; other characters move by the same offset.
        {u"1a"_s, {0x31 + 0x1F1A5, 0x1F1E6}},
        // Two user-perceived characters even though three scalars.
        {u"e\u0301s"_s, {0x45 + 0x1F1A5, 0x301 + 0x1F1A5, 0x1F1F8}},
        // A scalar pushed beyond the Unicode range is dropped.
        {QString::fromUcs4(std::array<char32_t, 2>{0x10FFFF, U'a'}.data(), 2), {0x1F1E6}},
        {u""_s, {}},
        {u"u"_s, {}},
        {u"usa"_s, {}},
        // One regional indicator: two UTF-16 units but a single character.
        {QString::fromUcs4(std::array<char32_t, 1>{0x1F1FA}.data(), 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(flagEmoji(c.code).toUcs4(), c.scalars);
    }
    // size() counts UTF-16 units: two scalars above U+FFFF take a surrogate pair each, which makes
    // four.
    EXPECT_EQ(flagEmoji(u"us"_s).size(), 4);
    EXPECT_EQ(flagEmoji(u"us"_s), u"\U0001F1FA\U0001F1F8"_s);
}

} // namespace
} // namespace vantora
