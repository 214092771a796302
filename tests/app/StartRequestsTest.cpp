/*
 * Checks that start words are sorted into sign-in callbacks and store links, each sent by its own
 * signal, while other words raise neither.
 */
#include <gtest/gtest.h>

#include "app/StartRequests.h"

using namespace vantora;

TEST(StartRequestsTest, SortsWordsByKindAndDropsTheRest) {
    StartRequests requests;
    QList<QUrl> callbacks;
    QList<QUrl> links;
    QObject::connect(&requests, &StartRequests::callbackReceived,
                     [&](const QUrl& url) { callbacks.append(url); });
    QObject::connect(&requests, &StartRequests::appLinkReceived,
                     [&](const QUrl& url) { links.append(url); });
    requests.handle({});
    requests.handle({"VANTORA://auth/callback?code=7", "https://apps.apple.com/us/app/id1",
                     "file:///etc/passwd", "--flag", "javascript:alert(1)",
                     "https://apple.com.example.net/app/id2"});
    // The scheme matches in any letter case. A host that merely begins with "apple.com" is not
    // taken for the store.
    EXPECT_EQ(callbacks, QList<QUrl>{QUrl("VANTORA://auth/callback?code=7")});
    EXPECT_EQ(links, QList<QUrl>{QUrl("https://apps.apple.com/us/app/id1")});
}
