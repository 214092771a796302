#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QUrl>

#include "account/WebAuthenticator.h"

namespace vantora {

class StartRequests;

// Browser sign-in on the desktop: the start page opens in the user's browser, and the browser's
// return to the program's scheme arrives as a link handed to the running program by a later
// start (the desktop entry makes the program the scheme's handler). Any program may start us
// with a link, so a callback counts only while a sign-in waits, and one that carries a state
// counts only when it is the random state that sign-in sent out with its start page. A callback
// without a state is tried, since not every start page hands it back, but it ends the sign-in
// only when it finishes it: its code is useless without the sign-in's own PKCE verifier, and a
// link any page opened must not end a sign-in the user is still in the middle of. Such links
// are tried one at a time beside the wait (those that come meanwhile are dropped), so that no
// number of them holds up the browser's own return.
class BrowserAuthenticator : public QObject, public WebAuthenticator {
    Q_OBJECT

public:
    // Shows a web page in the user's browser and says whether it could.
    using Opener = std::function<bool(const QUrl&)>;

    BrowserAuthenticator(StartRequests& requests, Opener opener,
                         QObject* parent = nullptr);
    ~BrowserAuthenticator() override;

    QCoro::Task<void> authenticate(QUrl startURL, QString callbackScheme,
                                   Finish finish) override;
    // The user gave up: a waiting sign-in ends with CancelledError.
    void cancel();
    bool isWaiting() const { return m_pending != nullptr; }
    // The query item that carries the state out to the start page and back.
    static QString stateKey() { return QStringLiteral("state"); }

private:
    struct Waiting;

    void received(const QUrl& url);
    // Ends the wait of the sign-in it belongs to, unless a newer one replaced it.
    void release(const std::shared_ptr<Waiting>& pending);

    Opener m_opener;
    QString m_scheme;
    QString m_state;
    // Holds the callbacks, or closes without one on cancel; a fresh one per sign-in.
    std::shared_ptr<Waiting> m_pending;
};

} // namespace vantora
