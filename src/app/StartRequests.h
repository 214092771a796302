#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vantora {

// The links a start of the program was given, its own or a later one's, sorted by kind: a
// callback to the program's own scheme or an App Store link to add. Anything else is dropped,
// so a crafted start cannot make the program open files or other programs. A later start also
// hands over the digest of its settings, which this copy compares with the ones it started
// with.
class StartRequests : public QObject {
    Q_OBJECT

public:
    // Keeps the digest of the settings this copy starts with.
    explicit StartRequests(QObject* parent = nullptr);

    // The words a start was given after its own path.
    void handle(const QStringList& words);

    static bool isCallback(const QUrl& url);
    // The word a later start adds to the words it hands over: the digest of its settings. A
    // running copy that knows no such word drops it as it drops any word that is no link.
    static QString settingsWord();

signals:
    void callbackReceived(const QUrl& url);
    void appLinkReceived(const QUrl& url);
    // A later start handed over settings that differ from this copy's; they are not taken.
    void otherSettingsHandedOver();

private:
    QString m_settings;
};

} // namespace vantora
