/*
 * Covers the store listing in two parts. The first calls assemble and versionListing with
 * hand-made entries and checks which app info and version make up the live and the editable side
 * and how their locales are joined. The second reads a listing through a fake server and checks
 * the requests, the retry with another filter, the refusal of malformed ids and which error wins
 * when the two reads overlap. Both sides of a listing are optional, and a side that does not apply
 * has no value.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "support/ConnectTestSupport.h"
#include "connect/ASCError.h"
#include "connect/ASCReader.h"
#include "support/Latch.h"

namespace vantora::test {
namespace {

using namespace ASCReader;

// Builds an app info with attributes present and a state that may be missing, plus one
// localization for each tuple of locale, name and subtitle.
AppInfoEntry info(const QString& id, std::optional<QString> state,
                  QList<std::tuple<QString, QString, QString>> locales = {}) {
    AppInfoEntry entry{{id, QStringLiteral("appInfos"), ASCAttributes::AppInfo{}}, {}};
    entry.info.attributes->state = std::move(state);
    for (const auto& [locale, name, subtitle] : locales) {
        // The localization's id is the info's id with the locale added, such as "i1en-US".
        entry.locales.append({id + locale, QStringLiteral("appInfoLocalizations"),
                              ASCAttributes::AppInfoLocalization{locale, name, subtitle}});
    }
    return entry;
}

// Builds a version whose other values follow from its id: "2" gives version string "2.0" and
// description "About 2". The two states are separate fields, so a test can fill in either one or
// neither.
VersionEntry version(const QString& id, std::optional<QString> versionState,
                     std::optional<QString> storeState, std::optional<QString> created,
                     QList<std::pair<QString, QString>> keywordsByLocale = {}) {
    VersionEntry entry{{id, QStringLiteral("appStoreVersions"),
                        ASCAttributes::AppStoreVersion{QStringLiteral("IOS"), id + ".0",
                                                       versionState, storeState, created}},
                       {}};
    for (const auto& [locale, keywords] : keywordsByLocale) {
        entry.locales.append({id + locale, QStringLiteral("appStoreVersionLocalizations"),
                              ASCAttributes::AppStoreVersionLocalization{
                                  locale, keywords, QStringLiteral("About ") + id, std::nullopt}});
    }
    return entry;
}

// A side without a value gives an empty list, the same as a side without locales.
QStringList localesOf(const std::optional<ASCVersionListing>& side) {
    QStringList codes;
    for (const auto& entry : side ? side->locales : QList<ASCLocaleListing>()) {
        codes.append(entry.locale);
    }
    return codes;
}

TEST(ASCListingAssemblyTest, ANeverReleasedAppShowsItsOneInfoOnBothSides) {
    // With one info and no live version, that info serves both sides, even though its state is not
    // a live one.
    const ASCListing listing =
        assemble(QStringLiteral("9"), QStringLiteral("en-US"),
                 {info("i1", "PREPARE_FOR_SUBMISSION", {{"en-US", "Tidewell", "Tides"}})},
                 {version("1", "PREPARE_FOR_SUBMISSION", std::nullopt, "2024-01-01",
                          {{"en-US", "tide"}, {"de-DE", "gezeiten"}})});
    ASSERT_TRUE(listing.live);
    EXPECT_EQ(
        *listing.live,
        (ASCVersionListing{
            "", "PREPARE_FOR_SUBMISSION", true, {{"en-US", "Tidewell", "Tides", "", "", ""}}}));
    ASSERT_TRUE(listing.editable);
    // The editable side joins the locales of the info and the version: en-US has values from both,
    // while de-DE has keywords and a description but an empty name and subtitle.
    EXPECT_EQ(*listing.editable,
              (ASCVersionListing{"1.0",
                                 "PREPARE_FOR_SUBMISSION",
                                 false,
                                 {{"en-US", "Tidewell", "Tides", "tide", "About 1", ""},
                                  {"de-DE", "", "", "gezeiten", "About 1", ""}}}));
}

TEST(ASCListingAssemblyTest, ChoosesInfosAndVersionsBySideState) {
    const QList<AppInfoEntry> liveAndPrepared{
        info("live", "READY_FOR_SALE", {{"en-US", "Old", ""}}),
        info("next", "PREPARE_FOR_SUBMISSION", {{"en-US", "New", ""}})};
    // Versions 1 to 3 are live, by one state field or the other, 4 is editable, and 5 has no state
    // and goes to neither side although its date is the newest.
    const QList<VersionEntry> versions{
        version("1", "READY_FOR_SALE", std::nullopt, "2023-01-01", {{"en-US", "old"}}),
        version("2", std::nullopt, "READY_FOR_SALE", "2024-01-01", {{"en-US", "newer"}}),
        version("3", "READY_FOR_SALE", std::nullopt, "2024-01-01", {{"en-US", "tie"}}),
        version("4", "METADATA_REJECTED", std::nullopt, std::nullopt, {{"en-US", "fix"}}),
        version("5", std::nullopt, std::nullopt, "2025-01-01", {{"en-US", "stateless"}}),
    };
    const ASCListing listing = assemble("9", "en-US", liveAndPrepared, versions);
    // Newest live version by date text, the first listed among equal dates.
    EXPECT_EQ(listing.live->versionString, QStringLiteral("2.0"));
    // Version 2 has no value in its first state field, so this state comes from the second one.
    EXPECT_EQ(listing.live->state, QStringLiteral("READY_FOR_SALE"));
    // Name and keywords come from different entries: the live side takes its name from the live
    // info, the editable side from the one being prepared.
    EXPECT_EQ(listing.live->locales.value(0).name, QStringLiteral("Old"));
    // A version without a date can still be chosen when it is the one candidate for its side.
    EXPECT_EQ(listing.editable->versionString, QStringLiteral("4.0"));
    EXPECT_EQ(listing.editable->state, QStringLiteral("METADATA_REJECTED"));
    EXPECT_EQ(listing.editable->locales.value(0).name, QStringLiteral("New"));

    // An app on sale with nothing being prepared has no editable side, whatever its infos.
    EXPECT_FALSE(assemble("9", "en-US", liveAndPrepared, {versions[0]}).editable);

    // Two infos, neither live: the single-info rule does not apply.
    const QList<AppInfoEntry> twoPrepared{info("a", "PREPARE_FOR_SUBMISSION", {{"en-US", "A", ""}}),
                                          info("b", std::nullopt, {{"en-US", "B", ""}})};
    const ASCListing unreleased = assemble("9", "en-US", twoPrepared, {versions[0], versions[3]});
    // The live side exists because of version 1, but with no live info to draw on its name stays
    // empty. The editable side takes the first of the two infos.
    EXPECT_EQ(unreleased.live->locales.value(0).name, QString());
    EXPECT_EQ(unreleased.editable->locales.value(0).name, QStringLiteral("A"));
    // Without a live version there is no live side either, in contrast to the app with a single
    // info.
    EXPECT_FALSE(assemble("9", "en-US", twoPrepared, {versions[3]}).live);

    const ASCListing nothing = assemble("9", "en-US", {}, {});
    EXPECT_FALSE(nothing.live);
    EXPECT_FALSE(nothing.editable);
}

TEST(ASCListingAssemblyTest, PutsThePrimaryLocaleFirstThenCodeOrder) {
    const AppInfoEntry infoSide = info("i", "READY_FOR_SALE",
                                       {{"zh-Hans", "", ""},
                                        {"en-GB", "", ""},
                                        {"en-US", "", ""},
                                        {"ja", "", ""},
                                        {"de-DE", "", ""}});
    // The null pointer means that there is no version, so the locales come from the info alone.
    // The primary locale moves to the front and the rest follow by code.
    EXPECT_EQ(localesOf(versionListing(nullptr, &infoSide, true, "en-US")),
              (QStringList{"en-US", "de-DE", "en-GB", "ja", "zh-Hans"}));
    // A primary locale the info does not have adds no entry and leaves plain code order.
    EXPECT_EQ(localesOf(versionListing(nullptr, &infoSide, true, "fr-FR")),
              (QStringList{"de-DE", "en-GB", "en-US", "ja", "zh-Hans"}));

    // Localizations without attributes or a locale are skipped.
    AppInfoEntry sparse = info("s", "READY_FOR_SALE", {{"en-US", "N", "S"}});
    // The first of these has no attributes at all, the second has attributes without a locale.
    sparse.locales.append({"x", "appInfoLocalizations", std::nullopt});
    sparse.locales.append({"y", "appInfoLocalizations", ASCAttributes::AppInfoLocalization{}});
    EXPECT_EQ(localesOf(versionListing(nullptr, &sparse, true, "en-US")), QStringList{"en-US"});
}

// Sets up answers for app "9", whose one info is "i1" and one version is "v1". The ids in the
// paths have to match those in the bodies, since the reader takes the ids for its next requests
// from them.
class ASCListingReadTest : public ASCClientTest {
protected:
    void answerAppInfos(int status = 200) {
        server.answer(
            "GET", QStringLiteral("/v1/apps/9/appInfos"),
            FakeAnswer::json(
                status, status == 200
                            ? listBody({resource("appInfos", "i1", {{"state", "READY_FOR_SALE"}})})
                            : QByteArray("{}")));
        server.answer("GET", QStringLiteral("/v1/appInfos/i1/appInfoLocalizations"),
                      FakeAnswer::json(200, listBody({resource("appInfoLocalizations", "l1",
                                                               {{"locale", "en-US"},
                                                                {"name", "Tidewell"},
                                                                {"subtitle", "Tides"}})})));
    }
    void answerVersionLocalizations() {
        server.answer("GET", QStringLiteral("/v1/appStoreVersions/v1/appStoreVersionLocalizations"),
                      FakeAnswer::json(200, listBody({resource("appStoreVersionLocalizations", "vl",
                                                               {{"locale", "en-US"},
                                                                {"keywords", "tide,sail"}})})));
    }
    // The version carries just the store state, so these tests also rely on that field being used
    // when the other state is missing.
    QByteArray versionsBody() {
        return listBody(
            {resource("appStoreVersions", "v1",
                      {{"versionString", "3.1"}, {"appStoreState", "READY_FOR_SALE"}})});
    }

    // A test may change this app freely, as each test gets a fixture object of its own.
    ASCApp app{QStringLiteral("9"), QStringLiteral("Tidewell"), QStringLiteral("com.t"),
               QStringLiteral("en-US")};
};

// The info supplies name and subtitle and the version supplies keywords, so the full live entry
// shows that both reads and both localization reads were joined.
TEST_F(ASCListingReadTest, ReadsBothHalvesWithTheirFilters) {
    answerAppInfos();
    answerVersionLocalizations();
    server.answer("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                  FakeAnswer::json(200, versionsBody()));
    const ASCListing listing = runVirtual(ASCReader::listing(app, client));
    ASSERT_TRUE(listing.live);
    EXPECT_EQ(
        *listing.live,
        (ASCVersionListing{
            "3.1", "READY_FOR_SALE", true, {{"en-US", "Tidewell", "Tides", "tide,sail", "", ""}}}));
    // The one version is live and nothing is being prepared, so there is no editable side.
    EXPECT_FALSE(listing.editable);

    const ReceivedRequest versions =
        server.requests("GET", QStringLiteral("/v1/apps/9/appStoreVersions")).value(0);
    EXPECT_EQ(versions.queryValue(QStringLiteral("filter[platform]")), QStringLiteral("IOS"));
    // This filter has READY_FOR_DISTRIBUTION where the store state filter of the retry has
    // READY_FOR_SALE.
    EXPECT_EQ(versions.queryValue(QStringLiteral("filter[appVersionState]")),
              QStringLiteral("DEVELOPER_REJECTED,INVALID_BINARY,METADATA_REJECTED,"
                             "PREPARE_FOR_SUBMISSION,READY_FOR_DISTRIBUTION,REJECTED"));
    EXPECT_EQ(versions.queryValue(QStringLiteral("limit")), QStringLiteral("20"));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/appInfos/i1/appInfoLocalizations"))
                  .value(0)
                  .queryValue(QStringLiteral("limit")),
              QStringLiteral("200"));
    // The app infos are asked for without any query, unlike the versions and the localizations.
    EXPECT_TRUE(
        server.requests("GET", QStringLiteral("/v1/apps/9/appInfos")).value(0).query.isEmpty());
}

TEST_F(ASCListingReadTest, RetriesTheVersionListOnceWithTheStoreStateFilter) {
    answerAppInfos();
    answerVersionLocalizations();
    server.handle("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                  [body = versionsBody()](const ReceivedRequest& request) {
                      // Refuses a request that has the version state filter and answers one
                      // without it, so the read can succeed only by asking again in another way.
                      if (!request.queryValue(QStringLiteral("filter[appVersionState]")).isNull()) {
                          return FakeAnswer::json(400, R"({"errors":[{"detail":"bad filter"}]})");
                      }
                      return FakeAnswer::json(200, body);
                  });
    EXPECT_EQ(runVirtual(ASCReader::listing(app, client)).live->versionString,
              QStringLiteral("3.1"));
    const auto requests = server.requests("GET", QStringLiteral("/v1/apps/9/appStoreVersions"));
    // Exactly two requests: the refused one and the retry. The check comes before the second is
    // looked at.
    ASSERT_EQ(requests.size(), 2);
    // The retry filters by the store state instead, with the same platform path and its own set of
    // state names.
    EXPECT_EQ(requests[1].queryValue(QStringLiteral("filter[appStoreState]")),
              QStringLiteral("READY_FOR_SALE,PREPARE_FOR_SUBMISSION,DEVELOPER_REJECTED,REJECTED,"
                             "METADATA_REJECTED,INVALID_BINARY"));

    // A 403 or 500 does not fault the filter, so it is passed on as an error after a single
    // request. The log is cleared first to keep that count to the current round.
    for (int status : {403, 500}) {
        server.clearLog();
        server.answer("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                      FakeAnswer::json(status, "{}"));
        EXPECT_THROW(runVirtual(ASCReader::listing(app, client)), ASCError);
        EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/apps/9/appStoreVersions")).size(), 1);
    }
}

TEST_F(ASCListingReadTest, AnIdThatIsNotOnePathSegmentIsRefusedUnsent) {
    // The ids would climb to another path, add a segment or a query, bring in an encoded slash, or
    // leave the segment empty.
    for (const char* id : {"1/../../../v1/users", "..", "9/appInfos", "9?limit=1", "9%2F", ""}) {
        SCOPED_TRACE(id);
        app.id = QString::fromUtf8(id);
        try {
            runVirtual(ASCReader::listing(app, client));
            ADD_FAILURE() << "the listing read succeeded";
        } catch (const ASCError& error) {
            // The refusal has the kind notFound, and the message is checked too, because a 404
            // from a server could have the same kind.
            EXPECT_EQ(error.kind(), ASCError::Kind::notFound);
            EXPECT_TRUE(error.message().contains(QStringLiteral("is not an App Store Connect id")));
        }
    }
    // Checked after the loop, so it holds for all six ids: none of them led to a request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ASCListingReadTest, AFailedAppInfoReadStopsTheVersionReadAndWins) {
    // The info read fails only once the version read is under way, and the version answer is
    // held until the listing read has ended: it can only end by giving up on it.
    auto versionsAsked = std::make_shared<Latch>();
    // The latches and the flag are shared with the handlers by pointer, so they stay alive for a
    // handler that is still running when the test body ends.
    auto listingEnded = std::make_shared<Latch>();
    // Atomic because a handler sets it while the test reads it from outside that handler.
    auto versionsAnswered = std::make_shared<std::atomic<bool>>(false);
    server.handle("GET", QStringLiteral("/v1/apps/9/appInfos"),
                  [versionsAsked](const ReceivedRequest&) {
                      // Holds back the 403 until the version request has arrived, so the two reads
                      // are sure to overlap.
                      versionsAsked->wait();
                      return FakeAnswer::json(403, "{}");
                  });
    server.handle("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                  [versionsAsked, listingEnded, versionsAnswered](const ReceivedRequest&) {
                      versionsAsked->countDown();
                      // Opened after the listing read has ended. If that read waited for both
                      // answers, it would not return and this latch would stay closed.
                      listingEnded->wait();
                      versionsAnswered->store(true);
                      return FakeAnswer::json(500, "{}");
                  });
    try {
        runVirtual(ASCReader::listing(app, client));
        ADD_FAILURE() << "the listing read succeeded";
    } catch (const ASCError& error) {
        // The 403 of the info read is what comes out; the 500 prepared for the version read would
        // give another kind.
        EXPECT_EQ(error.kind(), ASCError::Kind::forbidden);
    }
    // Has to be read before the latch opens, since the handler is then free to set the flag.
    EXPECT_FALSE(versionsAnswered->load());
    // Lets the waiting handler go on; without this it would stay blocked after the test.
    listingEnded->countDown();
    // Confirms that the version request did arrive, so the read really was given up part way and
    // not left unsent.
    EXPECT_TRUE(versionsAsked->isOpen());
}

} // namespace
} // namespace vantora::test
