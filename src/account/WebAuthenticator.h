#pragma once

#include <QString>
#include <QUrl>

#include <qcorotask.h>

namespace vantora {

// Runs a browser sign-in: opens the start URL and waits until the browser comes back to a URL
// of the callback scheme. The screen that offers Google sign-in hands one to the flow.
class WebAuthenticator {
public:
    virtual ~WebAuthenticator() = default;

    // The URL the browser came back with. Throws CancelledError when the user gave up, and any
    // other Error when the browser could not finish.
    virtual QCoro::Task<QUrl> authenticate(QUrl startURL, QString callbackScheme) = 0;
};

} // namespace vantora
