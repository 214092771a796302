#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/BrowserAuthenticator.h"
#include "app/StartRequests.h"
#include "platform/Error.h"
#include "support/RunTask.h"

using namespace vantora;
using vantora::test::runTask;

TEST(BrowserAuthenticatorTest, OnlyTheCallbackWithItsOwnStateEndsTheSignIn) {
    StartRequests requests;
    // Nobody waits yet: a callback now is dropped and does not end the later sign-in.
    requests.handle({"vantora://auth/callback?code=early"});
    QList<QUrl> opened;
    BrowserAuthenticator authenticator(requests, [&](const QUrl& url) {
        opened.append(url);
        const QString state = QUrlQuery(url).queryItemValue("state");
        // The browser comes back through a later start of the program; a stale or forged
        // callback arrives first and is ignored.
        QMetaObject::invokeMethod(&requests, [&requests, state] {
            requests.handle({"https://apps.apple.com/us/app/id1", "other://x",
                             "vantora://auth/callback?code=forged&state=wrong",
                             "vantora://auth/callback?code=nostate",
                             "vantora://auth/callback?code=42&state=" + state});
        }, Qt::QueuedConnection);
        return true;
    });
    const QUrl callback =
        runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"), "vantora"));
    ASSERT_EQ(opened.size(), 1);
    const QString state = QUrlQuery(opened.first()).queryItemValue("state");
    EXPECT_FALSE(state.isEmpty());
    EXPECT_EQ(opened.first().host(), "auth.example.com");
    EXPECT_EQ(QUrlQuery(callback).queryItemValue("code"), "42");
    EXPECT_FALSE(authenticator.isWaiting());
}

TEST(BrowserAuthenticatorTest, GivingUpOrNoBrowserEndsItWithoutACallback) {
    StartRequests requests;
    bool browserOpens = true;
    BrowserAuthenticator authenticator(requests, [&](const QUrl&) { return browserOpens; });
    QMetaObject::invokeMethod(&authenticator, [&authenticator] { authenticator.cancel(); },
                              Qt::QueuedConnection);
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://a.example.com"), "vantora")),
                 CancelledError);
    browserOpens = false;
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://a.example.com"), "vantora")),
                 Error);
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("file:///etc/passwd"), "vantora")), Error);
}
