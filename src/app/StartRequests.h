#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vantora {

// The links a start of the program was given, its own or a later one's, sorted by kind: a
// callback to the program's own scheme or an App Store link to add. Anything else is dropped,
// so a crafted start cannot make the program open files or other programs.
class StartRequests : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The words a start was given after its own path.
    void handle(const QStringList& words);

    static bool isCallback(const QUrl& url);

signals:
    void callbackReceived(const QUrl& url);
    void appLinkReceived(const QUrl& url);
};

} // namespace vantora
