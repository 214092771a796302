/*
 * Checks a draft of store texts: its content hash, the characters its hashed fields refuse, how a
 * new draft is created and how it is written to and read from JSON. Most tests take sampleDraft(),
 * change one member and look at the hash, the equality or the error that follows. The hash covers
 * the app id, locale, name, subtitle and keywords; status, origin, times and the like may change
 * without touching it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plan/MetadataTools.h"
#include "plan/PlanDraft.h"
#include "platform/JsonDecode.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// Builds a draft from fixed values, so the JSON test can compare with literal strings. The
// subtitle is left absent on purpose: the hash test turns it into an empty one and the JSON test
// expects no key for it. The two times lie a minute apart, so a reader that swapped them would
// fail the round trip.
PlanDraft sampleDraft() {
    PlanDraft draft;
    draft.id = QUuid::fromString(QStringLiteral("6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
    draft.appId = q("123");
    draft.storefront = q("us");
    draft.locale = q("en-US");
    draft.name = q("Photo Editor");
    draft.keywords = q("photo,editor");
    draft.rationale = q("Because.");
    draft.origin = PlanDraft::Origin::mcp;
    draft.createdAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);
    draft.updatedAt = draft.createdAt.addSecs(60);
    // This result has to differ from an empty validation, because a later test clears it and
    // expects an unequal draft.
    draft.validation = MetadataTools::validateFields(draft.name, {}, draft.keywords);
    return draft;
}

// The digests are literals, so a change to the order, the encoding or the separation of the hashed
// fields shows up here; hashes computed before such a change would no longer match. The first two
// cases differ in the subtitle alone, absent in one and present but empty in the other, and need
// different digests.
TEST(PlanDraftTest, ContentHashMatchesFixedVectors) {
    struct Case {
        const char* appId;
        const char* locale;
        std::optional<QString> name;
        std::optional<QString> subtitle;
        std::optional<QString> keywords;
        const char* hash;
    };
    const Case cases[] = {
        {"123",
         "en-US",
         q("Photo Editor"),
         {},
         q("photo,editor"),
         "63e70cf7fa8100d322a4012c1c929ef0ecc60f7e0cb963325f80a9e26d5bbb49"},
        {"123", "en-US", q("Photo Editor"), q(""), q("photo,editor"),
         "7a5e0d7d18cd5f92a8058c9debdff8365b06ac946e7b139319969f795925103f"},
        {"123",
         "pt-BR",
         q("Câmera 📷"),
         {},
         {},
         "2737d9ff365a517369f53048c54a68009f2e1cfba86d9903b56ad936f1ccf44f"},
        {"", "", q(""), q(""), q(""),
         "10e7fb50515179ec39dc8dec4958a936e4efad045cc441d1698cfb4783870386"},
    };
    // The id, times, origin and validation keep their defaults, since they do not enter the hash.
    for (const Case& c : cases) {
        PlanDraft draft;
        draft.appId = q(c.appId);
        draft.locale = q(c.locale);
        draft.name = c.name;
        draft.subtitle = c.subtitle;
        draft.keywords = c.keywords;
        EXPECT_EQ(draft.contentHash(), q(c.hash)) << c.hash;
    }
}

TEST(PlanDraftTest, HashFollowsExactlyTheFieldsThatWouldBeWritten) {
    const PlanDraft original = sampleDraft();
    const std::function<void(PlanDraft&)> unhashed[] = {
        [](PlanDraft& d) { d.rationale = q("Other"); },
        [](PlanDraft& d) { d.status = PlanDraft::Status::published; },
        [](PlanDraft& d) { d.updatedAt = d.updatedAt.addDays(1); },
        [](PlanDraft& d) { d.storefront.reset(); },
        [](PlanDraft& d) { d.validation = {}; },
        [](PlanDraft& d) { d.id = QUuid::createUuid(); },
        [](PlanDraft& d) { d.origin = PlanDraft::Origin::app; },
        [](PlanDraft& d) { d.presentationId = QUuid::createUuid(); },
    };
    for (const auto& change : unhashed) {
        PlanDraft changed = original;
        change(changed);
        // Without this check, a change that altered nothing would let the hash comparison below
        // pass without testing anything.
        EXPECT_NE(changed, original);
        EXPECT_EQ(changed.contentHash(), original.contentHash());
    }
    // The texts are hashed as they stand, with no trimming or case folding: a trailing space in
    // the keywords or a small "e" in "Photo editor" already gives another hash. Removing the name
    // and adding an empty subtitle count as changes as well.
    const std::function<void(PlanDraft&)> hashed[] = {
        [](PlanDraft& d) { d.appId = q("124"); },
        [](PlanDraft& d) { d.locale = q("en-GB"); },
        [](PlanDraft& d) { d.name = q("Photo editor"); },
        [](PlanDraft& d) { d.name.reset(); },
        [](PlanDraft& d) { d.subtitle = q(""); },
        [](PlanDraft& d) { d.keywords = q("photo,editor "); },
    };
    for (const auto& change : hashed) {
        PlanDraft changed = original;
        change(changed);
        EXPECT_NE(changed.contentHash(), original.contentHash());
    }
}

TEST(PlanDraftTest, HashControlCharactersAreRefusedInHashedFields) {
    // Without this refusal, title "a" + U+001F + "b" with no subtitle would read like title "a"
    // with subtitle "b"; a present U+0000 would read like an absent field.
    const std::function<void(PlanDraft&)> changes[] = {
        [](PlanDraft& d) { d.name = QStringLiteral("a\u001Fb"); },
        [](PlanDraft& d) { d.subtitle = QString(QChar(0)); },
        [](PlanDraft& d) { d.keywords = QStringLiteral("photo\u001F"); },
        [](PlanDraft& d) { d.appId = QStringLiteral("1\u001F2"); },
        [](PlanDraft& d) { d.locale = QString(QChar(0)) + QStringLiteral("en"); },
    };
    // The refusal has to hold on three ways in: the direct check, reading from JSON and creation.
    // Reading reports it as a DecodingError, the same type that other malformed members give,
    // while the other two throw InvalidDraftError.
    for (const auto& change : changes) {
        PlanDraft draft = sampleDraft();
        change(draft);
        EXPECT_THROW(draft.checkHashedFields(), InvalidDraftError);
        EXPECT_THROW(PlanDraft::fromJson(draft.toJson()), DecodingError);
        EXPECT_THROW(PlanDraft::create(draft.appId, {}, draft.locale, draft.name, draft.subtitle,
                                       draft.keywords, {}, PlanDraft::Origin::app, {},
                                       draft.createdAt),
                     InvalidDraftError);
    }
    // Tab and line feed are allowed, as the refusal concerns U+001F and U+0000. The rationale may
    // hold even U+001F, because it is not hashed.
    PlanDraft tolerated = sampleDraft();
    tolerated.keywords = q("a,\tb\nc");
    tolerated.rationale = QStringLiteral("\u001F");
    EXPECT_NO_THROW(tolerated.checkHashedFields());
}

TEST(PlanDraftTest, CreateMakesAPendingDraftStampedNow) {
    // The time is passed in rather than read from the clock, so both stamps can be compared
    // exactly.
    const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The two absent arguments after the title are the subtitle and the keywords.
    const PlanDraft draft = PlanDraft::create(q("9"), q("br"), q("pt-BR"), q("Título"), {}, {},
                                              q(""), PlanDraft::Origin::colarResultado, {}, now);
    EXPECT_EQ(draft.status, PlanDraft::Status::pending);
    EXPECT_EQ(draft.createdAt, now);
    EXPECT_EQ(draft.updatedAt, now);
    // The id is generated, so the test can ask no more than that it is not null.
    EXPECT_FALSE(draft.id.isNull());
    EXPECT_EQ(PlanDraft::label(draft.origin), q("From your AI (pasted)"));
}

TEST(PlanDraftTest, JsonRoundTripsWithStoreForms) {
    PlanDraft draft = sampleDraft();
    draft.presentationId =
        QUuid::fromString(QStringLiteral("00112233-4455-6677-8899-aabbccddeeff"));
    // In JSON, UUIDs are upper case and without braces, even when parsed from lower case as the
    // presentation id is here. Times are in UTC with a final "Z", and an absent text has no key at
    // all.
    const QJsonObject json = draft.toJson();
    EXPECT_EQ(json.value(u"id").toString(), q("6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
    EXPECT_EQ(json.value(u"presentationId").toString(), q("00112233-4455-6677-8899-AABBCCDDEEFF"));
    EXPECT_EQ(json.value(u"createdAt").toString(), q("2025-03-04T05:06:07Z"));
    EXPECT_EQ(json.value(u"origin").toString(), q("mcp"));
    EXPECT_EQ(json.value(u"status").toString(), q("pending"));
    EXPECT_FALSE(json.contains(u"subtitle"));
    EXPECT_EQ(PlanDraft::fromJson(json), draft);
}

TEST(PlanDraftTest, DecodingKeepsOptionalsAbsentAndRefusesBadMembers) {
    QJsonObject minimal = sampleDraft().toJson();
    for (const char* key : {"storefront", "name", "subtitle", "keywords", "presentationId"}) {
        minimal.remove(QLatin1String(key));
    }
    const PlanDraft decoded = PlanDraft::fromJson(minimal);
    EXPECT_FALSE(decoded.storefront || decoded.name || decoded.subtitle || decoded.keywords ||
                 decoded.presentationId);

    // The stored spelling has an underscore and differs from the enumerator's name, so renaming
    // one must not alter the other.
    QJsonObject pasted = minimal;
    pasted.insert(QStringLiteral("origin"), QStringLiteral("colar_resultado"));
    EXPECT_EQ(PlanDraft::fromJson(pasted).origin, PlanDraft::Origin::colarResultado);

    // A null value in this table means "remove the key"; it is not stored as a JSON null. Names
    // are matched by exact case, so "Pending" is refused where "pending" is read.
    const std::pair<const char*, QJsonValue> broken[] = {
        {"rationale", QJsonValue()}, {"validation", QJsonValue()}, {"status", q("Pending")},
        {"origin", q("assistant")},  {"id", q("not-a-uuid")},      {"createdAt", q("yesterday")},
    };
    for (const auto& [key, value] : broken) {
        // The copy starts from an object that was decoded successfully above, so the error can
        // come from nothing but the one broken member.
        QJsonObject object = minimal;
        if (value.isNull()) {
            object.remove(QLatin1String(key));
        } else {
            object.insert(QLatin1String(key), value);
        }
        EXPECT_THROW(PlanDraft::fromJson(object), DecodingError) << key;
    }
}

} // namespace
} // namespace vantora
