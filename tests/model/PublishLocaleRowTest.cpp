/*
 * Checks the rows that tell, for each locale, whether it has a Plan, could get one, or cannot,
 * along with the note shown for it. One function judges a single code against the Plan on screen
 * and the other Plans, and another sorts a whole set of locales into three groups. The tests share
 * one Brazilian Plan with a fixed date, and the last one covers how a code is cut down to its
 * language tag.
 */
#include <gtest/gtest.h>

#include "model/PublishLocaleRow.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using Status = PublishLocaleRow::Status;

const QDateTime planDate(QDate(2025, 5, 6), QTime(7, 8, 9), Qt::UTC);
// This must stay below planDate, since objects at namespace scope are initialized in the order
// they are defined in a file.
const OnScreenPlan brazilPlan{q("pt-BR"), q("br"), planDate};

QStringList codes(const QList<PublishLocaleRow>& rows) {
    QStringList out;
    for (const PublishLocaleRow& row : rows) {
        out.append(row.code);
    }
    return out;
}

TEST(PublishLocaleRowTest, RowsTellWhatEachLocaleCanReceive) {
    // A date unlike the one on screen makes a row that took the wrong Plan's date fail.
    const QDateTime otherDate = planDate.addDays(-3);
    const QMap<QString, LocalePlan> otherPlans{{q("en-US"), {q("us"), otherDate}}};
    struct Case {
        const char* code;
        const char* name;
        Status status;
        const char* note;
    };
    // The flag in a plan status is true only for the Plan on screen. A code without a known name
    // is shown as it is, yet its note can still name the language: zh-Hant-XX gives Chinese
    // (Traditional). The code pt-br is named like pt-BR but does not match its Plan, because codes
    // are compared with case.
    const Case cases[] = {
        {"pt-BR", "Portuguese (Brazil)", Status::plan(q("br"), planDate, true),
         "The Plan on screen, from the Brazil storefront"},
        {"en-US", "English (United States)", Status::plan(q("us"), otherDate, false),
         "Its own Plan, from the United States storefront"},
        {"en-GB", "English (United Kingdom)", Status::fetchable(q("gb")),
         "No Plan yet. Find keywords in United Kingdom to make one"},
        {"tr", "Turkish", Status::unavailable(),
         "No App Store storefront searches in Turkish by default"},
        {"fr-CA", "French (Canada)", Status::unavailable(),
         "No App Store storefront searches in French by default"},
        {"zh-Hant-XX", "zh-Hant-XX", Status::unavailable(),
         "No App Store storefront searches in Chinese (Traditional) by default"},
        {"qq-Zzzz", "qq-Zzzz", Status::unavailable(),
         "No App Store storefront searches in qq-Zzzz by default"},
        {"pt-br", "Portuguese (Brazil)", Status::unavailable(),
         "No App Store storefront searches in Portuguese by default"},
    };
    for (const Case& c : cases) {
        const PublishLocaleRow row = publishLocaleRow(q(c.code), brazilPlan, otherPlans);
        EXPECT_EQ(row, (PublishLocaleRow{q(c.code), q(c.name), c.status, q(c.note)})) << c.code;
    }
}

TEST(PublishLocaleRowTest, OnScreenPlanLeadsEvenWithoutItsLocaleInTheSet) {
    const PublishLocaleGroups alone = publishLocaleGroups(brazilPlan, {}, {});
    EXPECT_EQ(codes(alone.plans), QStringList{q("pt-BR")});
    EXPECT_TRUE(alone.fetchable.isEmpty());
    EXPECT_TRUE(alone.unavailable.isEmpty());

    // A QSet has no order, so the groups must set their own. The Plan on screen leads and appears
    // once although its locale is in the set too; ca is unavailable because the storefront it
    // leads to prefers es-ES.
    const QSet<QString> locales{q("pt-BR"), q("ja"),    q("tr"),    q("en-GB"), q("de-DE"),
                                q("fr-CA"), q("ar-SA"), q("en-US"), q("ca")};
    const QMap<QString, LocalePlan> otherPlans{{q("ja"), {q("jp"), planDate}},
                                               {q("de-DE"), {q("de"), planDate}}};
    const PublishLocaleGroups groups = publishLocaleGroups(brazilPlan, locales, otherPlans);
    EXPECT_EQ(codes(groups.plans), (QStringList{q("pt-BR"), q("de-DE"), q("ja")}));
    EXPECT_EQ(codes(groups.fetchable), (QStringList{q("en-GB"), q("en-US")}));
    EXPECT_EQ(codes(groups.unavailable), (QStringList{q("ar-SA"), q("ca"), q("fr-CA"), q("tr")}));
}

TEST(PublishLocaleRowTest, LanguageTagKeepsAScriptSubtag) {
    // A second piece is kept only if it is four letters long: Hant stays, while TW, 419 and Cyr1,
    // which has a digit, are dropped. Underscores split like hyphens, case is normalized, and a
    // code without any piece, such as --, comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hant-TW", "zh-Hant"},
        {"zh_hans", "zh-Hans"},
        {"pt-BR", "pt"},
        {"sr-Latn", "sr-Latn"},
        {"EN", "en"},
        {"--", "--"},
        {"", ""},
        {"-de-", "de"},
        {"es-419", "es"},
        {"az-Cyr1", "az"},
    };
    for (const auto& [code, tag] : cases) {
        EXPECT_EQ(localeLanguageTag(q(code)), q(tag)) << code;
    }
}

} // namespace
} // namespace vantora
