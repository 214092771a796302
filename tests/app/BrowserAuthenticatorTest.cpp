#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/BrowserAuthenticator.h"
#include "app/StartRequests.h"
#include "platform/AsyncChannel.h"
#include "platform/Error.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"

using namespace vantora;
using vantora::test::runTask;

namespace {

// Finishes a sign-in only with the code its verifier fits, as the account service would; it
// records every callback it was handed.
struct CodeCheck {
    QString fits;
    QStringList tried;

    WebAuthenticator::Finish finish() {
        return [this](QUrl callback) { return check(std::move(callback)); };
    }

    QCoro::Task<void> check(QUrl callback) {
        const QString code = QUrlQuery(callback).queryItemValue("code");
        tried.append(code);
        if (code != fits) {
            throw Error(QStringLiteral("The code does not fit."));
        }
        co_return;
    }
};

// As CodeCheck, but a code that does not fit is refused only once the test lets the refusals
// go, as a slow account service would; the code that fits is taken at once.
struct SlowRefusals {
    QString fits;
    QStringList tried;
    // Refusals not yet given.
    int waiting = 0;
    // How many were still waiting when the code that fits was tried.
    int waitingWhenItFit = -1;
    AsyncChannel<bool> letGo;

    WebAuthenticator::Finish finish() {
        return [this](QUrl callback) { return check(std::move(callback)); };
    }

    QCoro::Task<void> check(QUrl callback) {
        const QString code = QUrlQuery(callback).queryItemValue("code");
        tried.append(code);
        if (code == fits) {
            waitingWhenItFit = waiting;
            co_return;
        }
        ++waiting;
        co_await letGo.receive();
        --waiting;
        throw Error(QStringLiteral("The code does not fit."));
    }
};

} // namespace

TEST(BrowserAuthenticatorTest, ACallbackEndsTheSignInUnlessItCarriesAnotherState) {
    // The links that reach the running program after the browser opened, in order; "{state}"
    // stands for the state this sign-in sent out. The sign-in ends with the one that finishes
    // it, or the first with its own state.
    struct Case {
        const char* name;
        QStringList links;
        QString fits;
        QStringList tried;
        bool finished;
    };
    const QList<Case> cases = {
        {"its own state",
         {"https://apps.apple.com/us/app/id1", "other://x",
          "vantora://auth/callback?code=forged&state=wrong",
          "vantora://auth/callback?code=both&state={state}&state=wrong",
          "vantora://auth/callback?code=42&state={state}"},
         "42", {"42"}, true},
        {"a start page that does not hand the state back",
         {"vantora://auth/callback?code=forged&state=wrong",
          "vantora://auth/callback?code=empty&state=",
          "vantora://auth/callback?code=plain"},
         "plain", {"plain"}, true},
        // Any page may open a link without a state: one that does not finish the sign-in is
        // passed over, and the browser's own return still finishes it.
        {"links without a state that do not finish it",
         {"vantora://auth/callback?error=access_denied", "vantora://auth/callback?code=forged",
          "vantora://auth/callback", "vantora://auth/callback?code=7&state={state}"},
         "7", {"", "forged", "", "7"}, true},
        {"a link of its own state that fails",
         {"vantora://auth/callback?code=forged", "vantora://auth/callback?code=bad&state={state}",
          "vantora://auth/callback?code=good"},
         "good", {"forged", "bad"}, false},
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
            // The browser comes back through a later start of the program, one link at a time.
            for (const QString& link : links) {
                QMetaObject::invokeMethod(
                    &requests, [&requests, link] { requests.handle({link}); },
                    Qt::QueuedConnection);
            }
            return true;
        });
        CodeCheck check{test.fits, {}};
        if (test.finished) {
            runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"), "vantora",
                                               check.finish()));
        } else {
            EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"),
                                                            "vantora", check.finish())),
                         Error);
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_FALSE(QUrlQuery(opened.first()).queryItemValue("state").isEmpty());
        EXPECT_EQ(opened.first().host(), "auth.example.com");
        EXPECT_EQ(check.tried, test.tried);
        EXPECT_FALSE(authenticator.isWaiting());
    }
}

TEST(BrowserAuthenticatorTest, GivingUpOrNoBrowserEndsItWithoutACallback) {
    StartRequests requests;
    bool browserOpens = true;
    BrowserAuthenticator authenticator(requests, [&](const QUrl&) { return browserOpens; });
    QMetaObject::invokeMethod(&authenticator, [&authenticator] { authenticator.cancel(); },
                              Qt::QueuedConnection);
    CodeCheck check{"good", {}};
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://a.example.com"), "vantora",
                                                    check.finish())),
                 CancelledError);
    // A link without a state that fails leaves the sign-in waiting until the user gives up.
    QMetaObject::invokeMethod(
        &requests, [&requests] { requests.handle({"vantora://auth?code=forged"}); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(&authenticator, [&authenticator] { authenticator.cancel(); },
                              Qt::QueuedConnection);
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://a.example.com"), "vantora",
                                                    check.finish())),
                 CancelledError);
    EXPECT_EQ(check.tried, QStringList{"forged"});
    browserOpens = false;
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("https://a.example.com"), "vantora",
                                                    check.finish())),
                 Error);
    EXPECT_THROW(runTask(authenticator.authenticate(QUrl("file:///etc/passwd"), "vantora",
                                                    check.finish())),
                 Error);
    EXPECT_EQ(check.tried, QStringList{"forged"});
}

// Any page may open links without a state by the dozen ahead of the browser's return: one is
// tried at a time, those that come while it runs are dropped, and the return that carries the
// sign-in's state is finished at once, while that try still waits for its answer.
TEST(BrowserAuthenticatorTest, ForgedLinksHoldUpNoReturnOfItsOwnState) {
    StartRequests requests;
    SlowRefusals service{"42", {}};
    BrowserAuthenticator authenticator(requests, [&](const QUrl& url) {
        QStringList links;
        for (int n = 0; n < 22; ++n) {
            links.append("vantora://auth/callback?code=forged" + QString::number(n));
        }
        links.append("vantora://auth/callback?code=42&state=" +
                     QUrlQuery(url).queryItemValue("state"));
        for (const QString& link : links) {
            QMetaObject::invokeMethod(
                &requests, [&requests, link] { requests.handle({link}); }, Qt::QueuedConnection);
        }
        // The service answers the forged codes only after every link has come.
        QMetaObject::invokeMethod(
            &requests, [&service] { service.letGo.close(); }, Qt::QueuedConnection);
        return true;
    });
    runTask(authenticator.authenticate(QUrl("https://auth.example.com/start"), "vantora",
                                       service.finish()));
    EXPECT_EQ(service.tried, QStringList({"forged0", "42"}));
    EXPECT_EQ(service.waitingWhenItFit, 1);
    EXPECT_FALSE(authenticator.isWaiting());
    // The try still running ends with its refusal, which changes nothing.
    EXPECT_TRUE(test::waitUntil([&] { return service.waiting == 0; }));
    EXPECT_EQ(service.tried, QStringList({"forged0", "42"}));
}
