/*
 * Reads the app list through ASCReader::apps from a fake server and checks paging, the values
 * filled in for missing attributes, the sort order, the query of the first request and the error
 * for a refused key. The server's answers are set up before the read that needs them.
 */
#include <gtest/gtest.h>

#include "support/ConnectTestSupport.h"
#include "connect/ASCError.h"
#include "connect/ASCReader.h"

namespace vantora::test {
namespace {

using ASCAppListTest = ASCClientTest;

// Joins name and id, as in "beta#2", so that the order among names differing just in case can be
// checked.
QStringList namesOf(const QList<ASCApp>& apps) {
    QStringList names;
    for (const ASCApp& app : apps) {
        names.append(app.name + u'#' + app.id);
    }
    return names;
}

TEST_F(ASCAppListTest, ReadsEveryPageAndSortsByNameIgnoringCase) {
    const QString base = server.baseUrl().toString();
    const auto named = [](const QString& id, const QString& name) {
        return resource(QStringLiteral("apps"), id,
                        {{QStringLiteral("name"), name},
                         {QStringLiteral("bundleId"), QStringLiteral("com.x.") + id},
                         {QStringLiteral("sku"), QStringLiteral("S") + id},
                         {QStringLiteral("primaryLocale"), QStringLiteral("de-DE")}});
    };
    // Answers by cursor: a request without one gets the first page with a link to cursor=2, and
    // the page given for that link names no further one, which ends the reading.
    server.handle("GET", QStringLiteral("/v1/apps"), [=](const ReceivedRequest& request) {
        if (request.queryValue(QStringLiteral("cursor")).isNull()) {
            return FakeAnswer::json(
                200, listBody({named("1", "Zeta"), named("2", "beta"), named("3", "Beta")},
                              base + "/v1/apps?cursor=2"));
        }
        // This page holds the odd cases: an empty name, a resource with no attributes and one with
        // nothing but a name.
        return FakeAnswer::json(200, listBody({named("4", "alpha"), named("5", ""),
                                               QJsonObject{{"type", "apps"}, {"id", "6"}},
                                               resource("apps", "7", {{"name", "Gamma"}})}));
    });
    const QList<ASCApp> apps = runVirtual(ASCReader::apps(client));
    // An empty name stays empty and sorts first, while a missing one becomes "App 6". "beta" and
    // "Beta" count as equal and keep the order in which the server listed them.
    EXPECT_EQ(namesOf(apps),
              (QStringList{"#5", "alpha#4", "App 6#6", "beta#2", "Beta#3", "Gamma#7", "Zeta#1"}));
    EXPECT_EQ(apps[1], (ASCApp{"4", "alpha", "com.x.4", "de-DE"}));
    // A missing bundle id reads as empty and a missing primary locale as "en-US".
    EXPECT_EQ(apps[2], (ASCApp{"6", "App 6", "", "en-US"}));
    EXPECT_EQ(apps[5], (ASCApp{"7", "Gamma", "", "en-US"}));

    const ReceivedRequest first = server.requests().value(0);
    EXPECT_EQ(first.queryValue(QStringLiteral("fields[apps]")),
              QStringLiteral("name,bundleId,sku,primaryLocale"));
    EXPECT_EQ(first.queryValue(QStringLiteral("limit")), QStringLiteral("200"));
}

TEST_F(ASCAppListTest, AnEmptyAccountHasNoAppsAndFailuresPassThrough) {
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, R"({"data":[]})"));
    EXPECT_TRUE(runVirtual(ASCReader::apps(client)).isEmpty());
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(401, "{}"));
    try {
        runVirtual(ASCReader::apps(client));
        ADD_FAILURE() << "a refused key gave a list";
    } catch (const ASCError& error) {
        EXPECT_EQ(error, ASCError::unauthorized());
    }
}

} // namespace
} // namespace vantora::test
