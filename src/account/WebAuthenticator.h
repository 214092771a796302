#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include <qcorotask.h>

namespace vantora {

// Runs a browser sign-in: opens the start URL and waits until the browser comes back to a URL
// of the callback scheme. The screen that offers Google sign-in hands one to the flow.
class WebAuthenticator {
public:
    // Finishes the sign-in with a callback the browser came back with; throws when it cannot.
    using Finish = std::function<QCoro::Task<void>(QUrl callback)>;

    virtual ~WebAuthenticator() = default;

    // Hands the callback the browser came back with to `finish` and ends when it has. Throws
    // CancelledError when the user gave up, what `finish` threw, and any other Error when the
    // browser could not finish. A callback that cannot show it answers this sign-in (any page
    // may open a link of the program's) ends it only when `finish` succeeds with it.
    virtual QCoro::Task<void> authenticate(QUrl startURL, QString callbackScheme,
                                           Finish finish) = 0;
};

} // namespace vantora
