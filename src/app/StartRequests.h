#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vantora {

// What later starts of the program ask of the running one, sorted by kind: a callback to the
// program's own scheme, an App Store link to add, or just a window. Anything else is dropped, so
// a crafted start cannot make the program open files or other programs.
class StartRequests : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The words a start was given after its own path.
    void handle(const QStringList& words);

    static bool isCallback(const QUrl& url);

signals:
    void windowRequested();
    void callbackReceived(const QUrl& url);
    void appLinkReceived(const QUrl& url);
};

} // namespace vantora
