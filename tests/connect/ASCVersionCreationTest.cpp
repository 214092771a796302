/*
 * Checks how a new app version is created: the number is validated first, then the account is
 * read, and only then is a POST sent. The fixture sets up an account with one released version and
 * nothing being prepared, so creation succeeds unless a test replaces part of it. Tests look at
 * the error that comes back and at the POSTs in the fake server's log, because a refused creation
 * must leave no write behind.
 */
#include <gtest/gtest.h>

#include "support/ConnectTestSupport.h"
#include "support/FakeWriteAccount.h"
#include "connect/ASCMetadataWriter.h"

namespace vantora::test {
namespace {

const QString versionsPath = QStringLiteral("/v1/appStoreVersions");

class ASCVersionCreationTest : public ASCClientTest {
protected:
    ASCVersionCreationTest() {
        // The version and info lists and the localizations of version 1 are what a creation reads
        // before it writes. Later calls in a test body replace single answers and leave the rest
        // in place.
        account.versions({{"1", "1.0", "READY_FOR_SALE", "2026-01-01"}});
        account.versionLocales("1", {});
        account.infos({});
        server.answer("POST", versionsPath, FakeAnswer::json(201, "{}"));
    }

    // The failure of one creation, or nothing when it went through.
    std::optional<PublishError> create(const QString& versionString) {
        try {
            // Only PublishError is caught, so an ASCError escaping from the writer would fail the
            // test instead of looking like a refusal.
            runVirtual(ASCMetadataWriter::createVersion("9", versionString, client));
        } catch (const PublishError& error) {
            return error;
        }
        return std::nullopt;
    }

    QList<ReceivedRequest> posts() const { return server.requests("POST", versionsPath); }

    // The server belongs to the base class and is therefore constructed before this member takes
    // hold of it.
    FakeWriteAccount account{server};
};

TEST_F(ASCVersionCreationTest, AsksForANewIOSVersionWithTheTrimmedNumber) {
    // One to three groups of digits are accepted. Leading zeros are sent as typed, so "02.4" stays
    // "02.4", and the space and tab around " 2.4\t" are removed.
    for (const QString accepted : {"10", "2.4.1", "02.4", " 2.4\t"}) {
        server.clearLog();
        EXPECT_EQ(create(accepted), std::nullopt) << accepted.toStdString();
        ASSERT_EQ(posts().size(), 1);
        const QString sent = posts()[0]
                                 .jsonBody()["data"]
                                 .toObject()["attributes"]
                                 .toObject()["versionString"]
                                 .toString();
        EXPECT_EQ(sent, accepted.trimmed());
    }
    // The log is cleared in each round, so this is the POST of the last one, where " 2.4\t" went
    // out as "2.4".
    EXPECT_EQ(posts()[0].body,
              QByteArray(R"({"data":{"attributes":{"platform":"IOS","versionString":"2.4"},)"
                         R"("relationships":{"app":{"data":{"id":"9","type":"apps"}}},)"
                         R"("type":"appStoreVersions"}})"));
}

TEST_F(ASCVersionCreationTest, RefusesWhatIsNoVersionNumberBeforeReading) {
    // A line break at the end is refused although a tab is trimmed, and a fourth group is refused
    // although three are accepted. The error carries the text as it was typed.
    for (const QString refused : {"2.4.1.0", "v2.4", "2.4.", "", "2..4", "2.4\n", "2 .4"}) {
        EXPECT_EQ(create(refused), PublishError::badVersionString(refused))
            << refused.toStdString();
    }
    EXPECT_EQ(create(" v2 ")->message(),
              QStringLiteral("“ v2 ” is not a version number. Use digits separated by dots, such "
                             "as 2.4 or 2.4.1."));
    // Not even a read was made, so the number is checked before the account is looked at.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ASCVersionCreationTest, SendsNothingWhileAVersionIsPreparedOrWithApple) {
    account.versions({{"3", "3.0", "PREPARE_FOR_SUBMISSION", "2026-02-01"},
                      {"1", "1.0", "READY_FOR_SALE", "2026-01-01"}});
    // The localizations of version 3 are needed here because a version being prepared has them
    // read before the creation is refused.
    account.versionLocales("3", {});
    EXPECT_EQ(create("3.1")->message(),
              QStringLiteral(
                  "Version 3.0 can already be edited; write to it instead of creating another."));

    account.versions({{"3", "3.0", "WAITING_FOR_REVIEW", "2026-02-01"},
                      {"1", "1.0", "READY_FOR_SALE", "2026-01-01"}});
    EXPECT_EQ(create("3.1"), PublishError::versionInReview(QStringLiteral("3.0"),
                                                           QStringLiteral("WAITING_FOR_REVIEW")));
    // Covers both attempts above, since the log is not cleared between them.
    EXPECT_TRUE(posts().isEmpty());
}

// A version being prepared without a number is no version to write to by number; App Store
// Connect decides whether another may be created.
TEST_F(ASCVersionCreationTest, APreparedVersionWithoutANumberLeavesTheChoiceToTheService) {
    account.versions({{"3", std::nullopt, "PREPARE_FOR_SUBMISSION", "2026-02-01"},
                      {"1", "1.0", "READY_FOR_SALE", "2026-01-01"}});
    account.versionLocales("3", {});
    EXPECT_EQ(create("3.1"), std::nullopt);
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(ASCVersionCreationTest, ARefusalIsToldInTheUsersWords) {
    // A 409 without details gets a fixed sentence, and a 422 passes on the title from the service.
    // A 403 is blamed on the key's rights whatever the body says here, and a 500 keeps the general
    // App Store Connect message, trailing space included.
    const QList<std::pair<FakeAnswer, PublishError>> cases{
        {FakeAnswer::json(409, "{}"),
         PublishError::apple(QStringLiteral("the request conflicts with the version's state."))},
        {FakeAnswer::json(422, R"({"errors":[{"title":"Version exists"}]})"),
         PublishError::apple(QStringLiteral("Version exists"))},
        {FakeAnswer::json(403, "{}"), PublishError::keyCannotWrite()},
        {FakeAnswer::json(500, "{}"),
         PublishError::other(QStringLiteral("App Store Connect answered 500. "))},
    };
    for (const auto& [answer, error] : cases) {
        server.answer("POST", versionsPath, answer);
        EXPECT_EQ(create("2.0"), error) << error.message().toStdString();
    }
}

} // namespace
} // namespace vantora::test
