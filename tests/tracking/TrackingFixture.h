#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "support/AppStoreTestSupport.h"

namespace vantora::test {

// Gives an app record the genre "Games" under the id, when there is one.
void setGenre(QJsonObject& app, std::optional<qint64> genreId);

// A real App Store client against the fake store, with virtual time pinned to a local
// morning (2026-03-10 09:00 in the test's time zone).
class TrackingFixture : public AppStoreClientTest {
protected:
    TrackingFixture();

    // A store search answer holding apps with these ids in this order.
    static QByteArray searchBody(const QList<qint64>& ids);
    // A top-chart feed of these ids in chart order.
    static QByteArray chartBody(const QStringList& ids);
    // A lookup answer holding these app records.
    static QByteArray lookupBody(const QList<QJsonObject>& apps);

    // Serves a lookup answer of these app records for every lookup.
    void answerLookup(const QList<QJsonObject>& apps);
    // Serves a chart feed at its path ("topfreeapplications", storefront, optional genre).
    void answerChart(const QString& storefront, const QString& chart, const QString& genre,
                     const QStringList& ids);

    // The JSON object of a file in the test's data folder; empty when it does not parse.
    static QJsonObject readJsonFile(const QString& path);
    // Names in the folder other than "." and "..".
    static QStringList filesIn(const QString& folder);

    // How many requests went to paths starting with the prefix.
    int requestCount(const QString& pathPrefix) const;
};

} // namespace vantora::test
