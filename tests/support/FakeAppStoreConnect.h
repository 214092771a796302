#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "support/FakeHttpServer.h"

namespace vantora::test {

// App Store Connect for one account on a fake server: its apps, one app's live listing in
// English and German, and the analytics reports of that app with gzip segment files and their
// MD5 checksums. Each call replaces what the fake answers for its collection.
class FakeAppStoreConnect {
public:
    explicit FakeAppStoreConnect(FakeHttpServer& server)
        : m_server(server) {}

    struct App {
        QString id;
        QString name;
    };
    // The account's apps; each has the bundle id "com.example.<id>" and primary locale en-US.
    void apps(const QList<App>& apps);
    // The live version "1.0" of the app in the state, with an English subtitle ending in the
    // revision, a German one and a description per locale; with `preparing`, also version "2.0"
    // and an app info being prepared, in the same locales.
    void listing(const QString& appId, int revision = 0, const QString& state = "READY_FOR_SALE",
                 bool preparing = false);
    // Report requests creations: one of `status` for the app, 422 for the capability probe.
    void requestCreation(int status);
    // The app's live ongoing request "r1", or none.
    void requests(const QString& appId, bool present);
    // Daily instances of the discovery, downloads and purchases reports under "r1", each
    // with one gzip segment; a failing instance's file is answered 500.
    void reports(int failingInstances = 0);

    // One day's rows of the discovery, downloads or purchases report in a few storefronts, as
    // its file holds them; the figures vary with the day.
    static QByteArray dayReport(const QString& report, const QDate& day);

    static QString discovery() { return QStringLiteral("App Store Discovery and Engagement Standard"); }
    static QString downloads() { return QStringLiteral("App Downloads Standard"); }
    static QString purchases() { return QStringLiteral("App Store Purchases Standard"); }

private:
    void instance(const QString& reportId, const QString& instanceId, const QByteArray& text,
                  bool fails);

    FakeHttpServer& m_server;
};

} // namespace vantora::test
