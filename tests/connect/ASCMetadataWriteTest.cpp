/*
 * Runs metadata writes against a fake App Store Connect account and checks both the PATCH requests
 * sent and the log entry returned. The fixture gives the account its usual content and lets each
 * PATCH succeed; a test then replaces the answers or content it cares about before calling run.
 * Further tests call the single patch step directly, and the last one checks the wording of
 * publish errors and how other exceptions turn into them. The log entry carries an error of its
 * own when the request as a whole is stopped, while a failure met by one locale is kept in that
 * locale's result.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/ConnectTestSupport.h"
#include "support/FakeWriteAccount.h"
#include "connect/ASCError.h"
#include "connect/ASCMetadataWriter.h"
#include "platform/NetworkError.h"

namespace vantora::test {
namespace {

using namespace ASCMetadataWriter;
using Result = PublishLogEntry::LocaleResult;
using Change = PublishLogEntry::FieldChange;

const QString versionPatchPath = QStringLiteral("/v1/appStoreVersionLocalizations/*");
const QString infoPatchPath = QStringLiteral("/v1/appInfoLocalizations/*");
// The sentence shown for a 409 whose body gives no detail; the writer's tests below share it.
const QString conflict =
    QStringLiteral("App Store Connect refused it: the request conflicts with the version's state.");

class ASCMetadataWriteTest : public ASCClientTest {
protected:
    ASCMetadataWriteTest() {
        account.standard();
        // Success is the default for both kinds of localization. A test that needs a failure
        // registers another answer for the same path, which takes the place of this one.
        server.answer("PATCH", versionPatchPath, FakeAnswer::json(200, "{}"));
        server.answer("PATCH", infoPatchPath, FakeAnswer::json(200, "{}"));
    }

    PublishLogEntry run(const QList<LocaleChange>& changes) {
        // A new id for each run shows that the entry carries the id handed in and not a fixed or
        // generated one.
        const QUuid draft = QUuid::createUuid();
        PublishLogEntry entry = runVirtual(
            write("9", "Tidewell", changes, PublishSource::mcp, PublishSource::app, draft, client));
        // These fields must be echoed in failed and refused writes too, so they are checked here
        // for each run and the tests look only at version, error and locales.
        EXPECT_EQ(entry.appId, QStringLiteral("9"));
        EXPECT_EQ(entry.appName, QStringLiteral("Tidewell"));
        EXPECT_EQ(entry.source, PublishSource::mcp);
        EXPECT_EQ(entry.confirmedIn, PublishSource::app);
        EXPECT_EQ(entry.draftId, draft);
        EXPECT_EQ(entry.date, clock.now());
        return entry;
    }

    // Keeps the order in which the server received the requests, which lets tests index the result
    // to check the writing order. Reads are left out, so an empty list means nothing was changed
    // on the account.
    QList<ReceivedRequest> patches() const {
        QList<ReceivedRequest> sent;
        for (const ReceivedRequest& request : server.requests()) {
            if (request.method == "PATCH") {
                sent.append(request);
            }
        }
        return sent;
    }

    // Needs the server of the base fixture, which is constructed before this member. The
    // constructor body can then call standard() on a finished account.
    FakeWriteAccount account{server};
};

// Passing nullopt leaves a field out of the change. With no planLocale the fields count as made
// for the locale they go to; naming another one, as in fr-FR with en-US, builds a request that
// must be refused.
LocaleChange change(const QString& locale, std::optional<QString> name,
                    std::optional<QString> subtitle, std::optional<QString> keywords,
                    const QString& planLocale = QString()) {
    return {locale, std::move(name), std::move(subtitle), std::move(keywords),
            planLocale.isEmpty() ? locale : planLocale};
}

TEST_F(ASCMetadataWriteTest, WritesOnlyWhatChangesKeywordsFirst) {
    // Of the values asked for below, the en-US name, the de-DE keywords and the fr-FR subtitle
    // already match the account. They must appear neither in a request nor in the logged changes.
    account.versionLocales("2", {{"en-US", "moon,sea"}, {"de-DE", "gezeiten"}, {"fr-FR", "mer"}});
    account.infoLocales("next", {{"en-US", "Tidewell", "Tides"},
                                 {"de-DE", "Tidewell", "Gezeiten"},
                                 {"fr-FR", "Tidewell", "Marées"}});
    const PublishLogEntry entry = run({
        change("en-US", "Tidewell", std::nullopt, "sea/moon"),
        change("de-DE", "Gezeitenuhr", "Ebbe und Flut", "gezeiten"),
        change("fr-FR", std::nullopt, "Marées", "mer,lune"),
    });
    // Each logged change holds the field, the old value read from the account and the new value,
    // so de-DE lists two changes and the others one each.
    EXPECT_FALSE(entry.error);
    EXPECT_EQ(entry.version, QStringLiteral("2.0"));
    EXPECT_EQ(
        entry.locales,
        (QList<Result>{{"en-US", {{MetadataField::keywords, "moon,sea", "sea/moon"}}, true, {}},
                       {"de-DE",
                        {{MetadataField::name, "Tidewell", "Gezeitenuhr"},
                         {MetadataField::subtitle, "Gezeiten", "Ebbe und Flut"}},
                        true,
                        {}},
                       {"fr-FR", {{MetadataField::keywords, "mer", "mer,lune"}}, true, {}}}));

    const QList<ReceivedRequest> sent = patches();
    // Three locales need one request each here: keywords go to the version localization, while
    // name and subtitle share a single request to the app info localization. ASSERT is used
    // because the lines below index the list.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, QStringLiteral("/v1/appStoreVersionLocalizations/2-en-US"));
    // Sorted keys, compact, and a slash escaped.
    EXPECT_EQ(sent[0].body,
              QByteArray(R"({"data":{"attributes":{"keywords":"sea\/moon"},)"
                         R"("id":"2-en-US","type":"appStoreVersionLocalizations"}})"));
    EXPECT_EQ(sent[0].headers.value("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(sent[1].path, QStringLiteral("/v1/appInfoLocalizations/next-de-DE"));
    EXPECT_EQ(sent[1].body,
              QByteArray(R"({"data":{"attributes":{"name":"Gezeitenuhr","subtitle":"Ebbe und )"
                         R"(Flut"},"id":"next-de-DE","type":"appInfoLocalizations"}})"));
    EXPECT_EQ(sent[2].path, QStringLiteral("/v1/appStoreVersionLocalizations/2-fr-FR"));
}

TEST_F(ASCMetadataWriteTest, RefusesFieldsMadeForAnotherLocaleBeforeReading) {
    // The en-US change is fine by itself, but the mismatch in fr-FR stops the whole request. Both
    // locales get a result, each with its own reason.
    const PublishLogEntry entry =
        run({change("en-US", std::nullopt, std::nullopt, "sea"),
             change("fr-FR", std::nullopt, std::nullopt, "mer", "en-US")});
    EXPECT_EQ(entry.error,
              QStringLiteral("Nothing was written: fr-FR can't receive fields made for "
                             "en-US. Each locale is written only from its own Plan "
                             "or draft."));
    EXPECT_EQ(entry.locales,
              (QList<Result>{{"en-US",
                              {},
                              false,
                              "Not written: another locale in this request was given fields made "
                              "for a different locale."},
                             {"fr-FR",
                              {},
                              false,
                              "fr-FR has its own listing and searches; this was made for en-US. "
                              "Each locale is written only from its own Plan or draft."}}));
    // The version is learned by reading the account, so it stays empty when the refusal comes
    // first. The empty request log covers reads as well as writes.
    EXPECT_TRUE(entry.version.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ASCMetadataWriteTest, StopsBeforeWritingWhenTheWholeRequestCannotGo) {
    struct Case {
        const char* what;
        QList<LocaleChange> changes;
        // Only the start is compared, because the text of the broken rules follows it.
        QString errorStart;
        // One text per locale result, in order. An empty list means the entry has no locale
        // results at all, as when nothing differs.
        QStringList localeErrors;
    };
    // Its 31 characters break a second rule beside the one broken by the keywords \"sea, moon\",
    // which takes the count in the message from 1 to 2.
    const QString tooLong = QStringLiteral("Tidewell Harbour Almanac Pro XL");
    const QString broken = QStringLiteral("Not written: the metadata breaks the rules.");
    const QList<Case> cases{
        {"one broken rule",
         {change("en-US", std::nullopt, std::nullopt, "sea, moon"),
          change("de-DE", std::nullopt, std::nullopt, "ebbe")},
         "Nothing was written: 1 rule is broken. ",
         {broken, broken}},
        {"two broken rules",
         {change("en-US", tooLong, std::nullopt, "sea, moon")},
         "Nothing was written: 2 rules are broken. ",
         {broken}},
        {"nothing differs",
         {change("en-US", "Tidewell", "Tides", "moon,sea")},
         "Nothing to write: App Store Connect already has these values.",
         {}},
    };
    for (const Case& c : cases) {
        // Clears the recorded requests but not the prepared answers, so the patch check below
        // speaks for this case alone.
        server.clearLog();
        const PublishLogEntry entry = run(c.changes);
        // Must be an ASSERT, as the next check dereferences the optional.
        ASSERT_TRUE(entry.error) << c.what;
        EXPECT_TRUE(entry.error->startsWith(c.errorStart))
            << c.what << ": " << entry.error->toStdString();
        QStringList localeErrors;
        for (const Result& result : entry.locales) {
            // A result without an error turns into an empty string, so it shows up as a mismatch
            // instead of being skipped.
            localeErrors.append(result.error.value_or(QString()));
        }
        EXPECT_EQ(localeErrors, c.localeErrors) << c.what;
        EXPECT_TRUE(patches().isEmpty()) << c.what;
    }
}

TEST_F(ASCMetadataWriteTest, AVersionThatCannotBeWrittenOrAFailedReadIsTheEntrysError) {
    // Leaves the app with one version that is already on sale and therefore nothing to write to.
    // The entry then names neither a version nor a locale.
    account.versions({{"3", "1.3", "READY_FOR_SALE", "2026-01-01"}});
    account.versionLocales("3", {{"en-US", "moon"}});
    PublishLogEntry entry = run({change("en-US", std::nullopt, std::nullopt, "sea")});
    EXPECT_EQ(entry.error, PublishError::noEditableVersion().message());
    EXPECT_TRUE(entry.locales.isEmpty());
    EXPECT_TRUE(entry.version.isEmpty());

    // A 403 met while reading gives the same error as one met while writing.
    server.answer("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                  FakeAnswer::json(403, R"({"errors":[{"status":"403","detail":"No."}]})"));
    entry = run({change("en-US", std::nullopt, std::nullopt, "sea")});
    EXPECT_EQ(entry.error, PublishError::keyCannotWrite().message());
    // The log was not cleared between the two runs, so this covers both of them.
    EXPECT_TRUE(patches().isEmpty());
}

TEST_F(ASCMetadataWriteTest, ALocaleThatFailsLeavesTheOthersToBeWritten) {
    // The path ends in the localization id, such as 2-en-US, so only the en-US keyword field fails
    // with a 500.
    server.handle("PATCH", versionPatchPath, [](const ReceivedRequest& request) {
        return request.path.endsWith(QStringLiteral("en-US")) ? FakeAnswer::json(500, "{}")
                                                              : FakeAnswer::json(200, "{}");
    });
    // Each title or subtitle write now meets a 409, and the empty errors list leads to the general
    // conflict sentence.
    server.answer("PATCH", infoPatchPath, FakeAnswer::json(409, R"({"errors":[]})"));
    const PublishLogEntry entry = run({
        change("en-US", "Moon Clock", std::nullopt, "sea"),
        change("de-DE", "Gezeitenuhr", "Ebbe", "flut"),
        change("fr-FR", std::nullopt, std::nullopt, "mer"),
    });
    // Although no locale succeeds in full, these failures belong to the locales and the entry
    // itself has no error. The de-DE result is not ok but still lists its keyword change, because
    // that request had gone through before the title was refused.
    EXPECT_FALSE(entry.error);
    EXPECT_EQ(
        entry.locales,
        (QList<Result>{{"en-US", {}, false, "Keyword field: App Store Connect answered 500. "},
                       {"de-DE",
                        {{MetadataField::keywords, "gezeiten", "flut"}},
                        false,
                        "Title and Subtitle: " + conflict},
                       {"fr-FR",
                        {},
                        false,
                        "The editable version has no fr-FR localization. Vantora does not create "
                        "localizations."}}));
    // The failed keyword field keeps the en-US title from being sent.
    EXPECT_EQ(server.requests("PATCH", "/v1/appInfoLocalizations/next-en-US").size(), 0);
    // The three are the en-US keywords, the de-DE keywords and the de-DE title with subtitle. The
    // fr-FR change sends nothing because there is no localization to write to.
    EXPECT_EQ(patches().size(), 3);
}

TEST_F(ASCMetadataWriteTest, AKeyThatCannotWriteStopsTheRest) {
    const QString refused = PublishError::keyCannotWrite().message();
    // The refusal comes on the first write, so nothing has been written and it becomes the error
    // of the whole entry. The second locale is reported as not attempted, with the same reason,
    // and only one PATCH goes out.
    server.answer("PATCH", versionPatchPath, FakeAnswer::json(403, "{}"));
    PublishLogEntry entry = run({change("en-US", std::nullopt, std::nullopt, "sea"),
                                 change("de-DE", std::nullopt, std::nullopt, "flut")});
    EXPECT_EQ(entry.error, refused);
    EXPECT_EQ(entry.locales, (QList<Result>{{"en-US", {}, false, "Keyword field: " + refused},
                                            {"de-DE", {}, false, "Not attempted. " + refused}}));
    EXPECT_EQ(patches().size(), 1);

    // Once a locale is written the refusal stays with the locale that met it.
    server.clearLog();
    server.handle("PATCH", versionPatchPath, [](const ReceivedRequest& request) {
        return request.path.endsWith(QStringLiteral("en-US")) ? FakeAnswer::json(200, "{}")
                                                              : FakeAnswer::json(403, "{}");
    });
    entry = run({change("en-US", std::nullopt, std::nullopt, "sea"),
                 change("de-DE", std::nullopt, std::nullopt, "flut")});
    EXPECT_FALSE(entry.error);
    // With en-US written, an error on the entry would hide that the account has changed, so the
    // 403 is found only in the de-DE result and the entry counts as partial.
    EXPECT_TRUE(entry.locales.value(0).ok);
    EXPECT_EQ(entry.locales.value(1).error, "Keyword field: " + refused);
    EXPECT_TRUE(entry.isPartial());
}

TEST_F(ASCMetadataWriteTest, PatchTellsFailuresInTheUsersWords) {
    // Replaces the answer and sends one PATCH through the writer's lowest step. The result is
    // empty on success and otherwise holds the error, so failures here arrive as values and not as
    // exceptions.
    const auto patchOnce = [&](FakeAnswer answer) {
        server.answer("PATCH", versionPatchPath, std::move(answer));
        return runVirtual(patch(client, QStringLiteral("appStoreVersionLocalizations"),
                                QStringLiteral("x"), {{QStringLiteral("keywords"), "a"}}));
    };
    // A 204 with an empty body counts as success, so the body must not be parsed as a condition
    // for it.
    EXPECT_EQ(patchOnce(FakeAnswer::json(204, "")), std::nullopt);
    // When an error has both a title and a detail, the detail is what the user gets to read.
    EXPECT_EQ(
        patchOnce(FakeAnswer::json(422, R"({"errors":[{"title":"Bad","detail":"Locked."}]})")),
        PublishError::apple(QStringLiteral("Locked.")));
    // A body that is not JSON must not turn into a parsing failure. It is treated as a 409 without
    // detail, which gives the general conflict sentence checked next.
    EXPECT_EQ(patchOnce(FakeAnswer::json(409, "not json")),
              PublishError::from(std::make_exception_ptr(ASCError::http(409, QString()))));
    EXPECT_EQ(patchOnce(FakeAnswer::json(409, "not json"))->message(), conflict);
    EXPECT_EQ(patchOnce(FakeAnswer::json(404, "{}")),
              PublishError::other(ASCError::notFound(QString()).message()));

    // A transfer failure becomes a sentence too.
    auto closed = std::make_shared<ASCClient>(credentials, QUrl("http://127.0.0.1:1"));
    const auto failure = runVirtual(patch(closed, "appInfoLocalizations", "x", {{"name", "A"}}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), PublishError::Kind::other);
    EXPECT_TRUE(
        failure->message().startsWith(QStringLiteral("Could not reach App Store Connect: ")));
}

TEST(PublishErrorTest, SaysEachFailureInTheUsersWords) {
    // Exact texts, since users read them as they are. The state PENDING_DEVELOPER_RELEASE is shown
    // in lower case with spaces for its underscores, and a bad version string is quoted with its
    // outer blanks kept.
    const QList<std::pair<PublishError, QString>> cases{
        {PublishError::versionInReview("2.1", "PENDING_DEVELOPER_RELEASE"),
         "Version 2.1 is with Apple (pending developer release), which locks its metadata until "
         "review ends. Vantora never changes it, the live version or a submission."},
        {PublishError::versionExists("3.0"),
         "Version 3.0 can already be edited; write to it instead of creating another."},
        {PublishError::badVersionString(" v2 "),
         "“ v2 ” is not a version number. Use digits separated by dots, such as 2.4 or 2.4.1."},
        {PublishError::ineligibleLocales({"fr-FR", "de-DE"}, "en-US"),
         "Nothing was written: fr-FR, de-DE can't receive fields made for en-US. Each locale is "
         "written only from its own Plan or draft."},
        {PublishError::notConnected(),
         "App Store Connect is not connected. Connect a key in Settings → App Store Connect."},
        {PublishError::other("As it is."), "As it is."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.message(), text);
    }
    // One issue and two issues cover both the singular and the plural form. The issues' own
    // messages are joined in the order given.
    const MetadataIssue a{MetadataField::keywords, MetadataIssue::Kind::emptyKeyword, "", "One."};
    const MetadataIssue b{MetadataField::name, MetadataIssue::Kind::tooLong, "", "Two."};
    EXPECT_EQ(PublishError::invalid({a, b}).message(),
              QStringLiteral("Nothing was written: 2 rules are broken. One. Two."));
    EXPECT_EQ(PublishError::invalid({a}).message(),
              QStringLiteral("Nothing was written: 1 rule is broken. One."));

    // Takes its argument by value with a deduced type, so the pointer holds exactly that type,
    // even an int.
    const auto from = [](auto error) {
        return PublishError::from(std::make_exception_ptr(error));
    };
    // An error that is already a PublishError comes through unchanged and is not wrapped again.
    EXPECT_EQ(from(PublishError::versionExists("1")), PublishError::versionExists("1"));
    EXPECT_EQ(from(ASCError::forbidden("Role.")), PublishError::keyCannotWrite());
    // A 422 passes on Apple's own detail, while the 500 below keeps the full message of the
    // ASCError.
    EXPECT_EQ(from(ASCError::http(422, "Taken.")), PublishError::apple("Taken."));
    EXPECT_EQ(from(ASCError::http(500, "Down.")),
              PublishError::other(ASCError::http(500, "Down.").message()));
    EXPECT_EQ(from(CancelledError()), PublishError::other(CancelledError().message()));
    EXPECT_EQ(from(std::runtime_error("plain")), PublishError::other("plain"));
    // An int has no message to take over, so only some non-empty text is required.
    EXPECT_FALSE(from(42).message().isEmpty());
}

} // namespace
} // namespace vantora::test
