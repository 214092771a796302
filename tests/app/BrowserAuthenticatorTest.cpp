#include <gtest/gtest.h>

#include "app/BrowserAuthenticator.h"
#include "app/StartRequests.h"
#include "platform/Error.h"
#include "support/RunTask.h"

using namespace vantora;
using vantora::test::runTask;

TEST(BrowserAuthenticatorTest, TheHandedOverCallbackEndsTheSignIn) {
    StartRequests requests;
    QList<QUrl> opened;
    BrowserAuthenticator authenticator(requests, [&](const QUrl& url) {
        opened.append(url);
        // The browser comes back through a later start of the program.
        QMetaObject::invokeMethod(&requests, [&requests] {
            requests.handle({"https://apps.apple.com/us/app/id1", "other://x",
                             "vantora://auth/callback?code=42"});
        }, Qt::QueuedConnection);
        return true;
    });
    const QUrl callback =
        runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"), "vantora"));
    EXPECT_EQ(callback, QUrl("vantora://auth/callback?code=42"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://auth.example.com/start")});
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
