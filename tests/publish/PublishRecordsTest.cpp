#include <gtest/gtest.h>

#include <QSet>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "publish/ReviewRequest.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using FieldChange = PublishLogEntry::FieldChange;
using LocaleResult = PublishLogEntry::LocaleResult;

FieldDiff diff(MetadataField field, std::optional<QString> editable, const char* proposed) {
    return FieldDiff{field, q("live"), std::move(editable), q(proposed)};
}

LocalePreview cleanLocale(QList<FieldDiff> fields) {
    return LocalePreview{q("en-US"), true, std::move(fields), {}, {}};
}

TEST(PublishRecordsTest, ChangesKeepOnlyFieldsWhoseProposalDiffers) {
    const LocalePreview locale = cleanLocale({
        diff(MetadataField::name, std::nullopt, ""),
        diff(MetadataField::subtitle, std::nullopt, "Focus"),
        diff(MetadataField::keywords, q("cafe\u0301"), "café"),
    });
    const QList<FieldDiff> changes = locale.changes();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].field, MetadataField::subtitle);
}

TEST(PublishRecordsTest, CanWriteOnlyWhenEverythingIsClearAndSomethingChanges) {
    const FieldDiff change = diff(MetadataField::subtitle, q("Old"), "New");
    const FieldDiff same = diff(MetadataField::subtitle, q("Old"), "Old");
    LocalePreview blocked = cleanLocale({change});
    blocked.blockers = {q("The title and subtitle are locked.")};
    LocalePreview unlocalized = cleanLocale({change});
    unlocalized.hasLocalization = false;
    LocalePreview withIssue = cleanLocale({change});
    withIssue.validation.issues.append(MetadataIssue{});

    struct Case {
        const char* name;
        QList<LocalePreview> locales;
        std::optional<QString> problem;
        bool expected;
    };
    const Case cases[] = {
        {"one changed locale", {cleanLocale({change})}, {}, true},
        {"changes in the second locale only",
         {cleanLocale({same}), cleanLocale({change})},
         {},
         true},
        {"no locales", {}, {}, false},
        {"version problem", {cleanLocale({change})}, q("In review."), false},
        {"blocker", {blocked}, {}, false},
        {"no localization", {cleanLocale({change}), unlocalized}, {}, false},
        {"rule issue", {withIssue}, {}, false},
        {"nothing changes", {cleanLocale({same})}, {}, false},
    };
    for (const Case& c : cases) {
        PublishPreview preview;
        preview.locales = c.locales;
        preview.versionProblem = c.problem;
        EXPECT_EQ(preview.canWrite(), c.expected) << c.name;
    }
}

TEST(PublishRecordsTest, PartialMeansSomeWrittenAndSomethingFailed) {
    const LocaleResult ok{q("en-US"), {}, true, {}};
    const LocaleResult failed{q("de-DE"), {}, false, q("Refused.")};
    struct Case {
        const char* name;
        QList<LocaleResult> locales;
        std::optional<QString> error;
        bool expected;
    };
    const Case cases[] = {
        {"all written", {ok, ok}, {}, false},
        {"all written but the write failed", {ok, ok}, q("Timed out."), true},
        {"one written, one failed", {ok, failed}, {}, true},
        {"all failed", {failed}, q("Refused."), false},
        {"nothing reached", {}, q("App Store Connect is not connected."), false},
    };
    for (const Case& c : cases) {
        PublishLogEntry entry;
        entry.locales = c.locales;
        entry.error = c.error;
        EXPECT_EQ(entry.isPartial(), c.expected) << c.name;
    }
}

PublishLogEntry sampleEntry() {
    PublishLogEntry entry;
    entry.id = QUuid::fromString(QStringLiteral("6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
    entry.date = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);
    entry.appId = q("123");
    entry.appName = q("Focus");
    entry.version = q("2.1");
    entry.source = PublishSource::mcp;
    entry.confirmedIn = PublishSource::app;
    entry.locales = {LocaleResult{
        q("en-US"), {FieldChange{MetadataField::keywords, q("a,b"), q("24/7,c")}}, true, {}}};
    return entry;
}

TEST(PublishRecordsTest, LogEntryWritesItsKeysAndReadsBack) {
    const PublishLogEntry entry = sampleEntry();
    EXPECT_EQ(JsonWriter::write(entry.toJson()),
              QByteArray(R"({"appId":"123","appName":"Focus","confirmedIn":"app",)"
                         R"("date":"2025-03-04T05:06:07Z","id":"6F1E2D3C-4B5A-4978-8695-)"
                         R"(A4B3C2D1E0F9","locales":[{"fields":[{"after":"24/7,c","before":)"
                         R"("a,b","field":"keywords"}],"locale":"en-US","ok":true}],)"
                         R"("source":"mcp","version":"2.1"})"));
    EXPECT_EQ(PublishLogEntry::fromJson(entry.toJson()), entry);

    PublishLogEntry full = entry;
    full.draftId = QUuid::createUuid();
    full.error = q("Partly written.");
    full.locales.append(LocaleResult{q("de-DE"), {}, false, q("Refused.")});
    EXPECT_EQ(PublishLogEntry::fromJson(full.toJson()), full);
}

TEST(PublishRecordsTest, LogEntryWithUnknownSideOrWithoutConfirmationFailsToRead) {
    const QJsonObject good = sampleEntry().toJson();
    QJsonObject noConfirmation = good;
    noConfirmation.remove(QStringLiteral("confirmedIn"));
    QJsonObject otherSource = good;
    otherSource.insert(QStringLiteral("source"), QStringLiteral("cli"));
    QJsonObject otherConfirmation = good;
    otherConfirmation.insert(QStringLiteral("confirmedIn"), QStringLiteral("App"));
    for (const QJsonObject& object : {noConfirmation, otherSource, otherConfirmation}) {
        EXPECT_THROW(PublishLogEntry::fromJson(object), DecodingError);
    }
}

TEST(PublishRecordsTest, PreviewLeavesOutUnknownVersionKeysAndReadsBack) {
    PublishPreview preview;
    preview.appId = q("123");
    preview.appName = q("Focus");
    preview.locales = {cleanLocale({diff(MetadataField::name, std::nullopt, "Focus")})};
    preview.missingLocales = {q("de-DE")};
    preview.knownLocales = {q("de-DE"), q("en-US")};
    const QJsonObject object = preview.toJson();
    for (const char* key : {"version", "versionState", "versionProblem"}) {
        EXPECT_FALSE(object.contains(QLatin1String(key))) << key;
    }
    EXPECT_FALSE(
        object[QStringLiteral("locales")][0][QStringLiteral("fields")][0].toObject().contains(
            QStringLiteral("editable")));
    EXPECT_EQ(PublishPreview::fromJson(object), preview);

    preview.version = q("2.1");
    preview.versionState = q("PREPARE_FOR_SUBMISSION");
    preview.versionProblem = q("In review.");
    EXPECT_EQ(PublishPreview::fromJson(preview.toJson()), preview);
}

TEST(PublishRecordsTest, EqualRecordsAreOneInASetAndAnyFieldTellsThemApart) {
    const PublishLogEntry entry = sampleEntry();
    QList<PublishLogEntry> variants(5, entry);
    variants[1].draftId = QUuid::createUuid();
    variants[2].error = q("Refused.");
    variants[3].locales[0].ok = false;
    variants[4].confirmedIn = PublishSource::mcp;
    QSet<PublishLogEntry> entries{entry};
    for (const PublishLogEntry& variant : variants) {
        entries.insert(variant);
    }
    EXPECT_EQ(entries.size(), 5);

    PublishPreview preview;
    preview.appId = q("123");
    preview.locales = {cleanLocale({diff(MetadataField::name, std::nullopt, "Focus")})};
    PublishPreview versioned = preview;
    versioned.version = q("2.0");
    PublishPreview editable = preview;
    editable.locales[0].fields[0].editable = q("Focus");
    EXPECT_EQ((QSet<PublishPreview>{preview, preview, versioned, editable}).size(), 3);
}

TEST(PublishRecordsTest, RequestsWithOtherIdsAreOtherReviews) {
    ReviewRequest first{QUuid::createUuid(), q("123"), {}, PublishSource::app, {}, {}, {}};
    ReviewRequest second = first;
    EXPECT_EQ(first, second);
    second.id = QUuid::createUuid();
    EXPECT_NE(first, second);
}

} // namespace
} // namespace vantora
