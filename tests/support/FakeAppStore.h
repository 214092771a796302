#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "support/FakeHttpServer.h"

namespace vantora::test {

// The public App Store on a fake server, answering as a busy storefront does: every id looked up
// is an app with ratings, a description, release notes and three screenshots (small PNG files the
// fake serves), every search finds the same apps, the free and grossing charts list them, and
// every app's review feed holds 50 reviews on each of its ten pages.
class FakeAppStore {
public:
    explicit FakeAppStore(FakeHttpServer& server)
        : m_server(server) {}

    // The lookup or search record of an app, named "Rival <id>" unless a name is given.
    QJsonObject appRecord(qint64 id, const QString& name = QString()) const;
    // A look-up or search answer listing those records.
    static QByteArray results(const QJsonArray& apps);
    // One feed page of reviews, 50 of them, their titles and texts with "&", emoji and
    // right-to-left words among them.
    static QByteArray reviewPage(qint64 appId, int page);
    // A PNG of that size in one colour.
    static QByteArray png(int width, int height, quint32 rgb);

    // Answers lookups, searches (with the apps of these ids), charts, review feeds and
    // screenshots; apps named here keep their names.
    void serve(const QList<qint64>& found, const QHash<qint64, QString>& names = {});

private:
    FakeHttpServer& m_server;
};

} // namespace vantora::test
