#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/BrowserAuthenticator.h"
#include "app/StartRequests.h"
#include "platform/Error.h"
#include "support/RunTask.h"

using namespace vantora;
using vantora::test::runTask;

TEST(BrowserAuthenticatorTest, ACallbackEndsTheSignInUnlessItCarriesAnotherState) {
    // The links that reach the running program after the browser opened, in order; "{state}"
    // stands for the state this sign-in sent out. The sign-in ends with the first it accepts.
    struct Case {
        const char* name;
        QStringList links;
        QString code;
    };
    const QList<Case> cases = {
        {"its own state",
         {"https://apps.apple.com/us/app/id1", "other://x",
          "vantora://auth/callback?code=forged&state=wrong",
          "vantora://auth/callback?code=both&state={state}&state=wrong",
          "vantora://auth/callback?code=42&state={state}"},
         "42"},
        {"a start page that does not hand the state back",
         {"vantora://auth/callback?code=forged&state=wrong",
          "vantora://auth/callback?code=empty&state=",
          "vantora://auth/callback?code=plain"},
         "plain"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StartRequests requests;
        // Nobody waits yet: a callback now is dropped and does not end the later sign-in.
        requests.handle({"vantora://auth/callback?code=early"});
        QList<QUrl> opened;
        BrowserAuthenticator authenticator(requests, [&](const QUrl& url) {
            opened.append(url);
            const QString state = QUrlQuery(url).queryItemValue("state");
            QStringList links;
            for (const QString& link : test.links) {
                links.append(QString(link).replace("{state}", state));
            }
            // The browser comes back through a later start of the program.
            QMetaObject::invokeMethod(
                &requests, [&requests, links] { requests.handle(links); }, Qt::QueuedConnection);
            return true;
        });
        const QUrl callback =
            runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"), "vantora"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_FALSE(QUrlQuery(opened.first()).queryItemValue("state").isEmpty());
        EXPECT_EQ(opened.first().host(), "auth.example.com");
        EXPECT_EQ(QUrlQuery(callback).queryItemValue("code"), test.code);
        EXPECT_FALSE(authenticator.isWaiting());
    }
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
