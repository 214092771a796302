#pragma once

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "appstore/AppStoreRecords.h"

namespace vantora {

// What the store showed for one search in one storefront on one day: its first ten apps, the
// names of its first hundred and how many results the answer held.
struct SearchTop {
    // One of the first ten apps.
    struct Entry {
        QString id;
        QString name;
        qint64 ratings = 0;
        QString genre;
        // The description as a single-spaced excerpt of at most 200 characters.
        QString blurb;

        QJsonObject toJson() const;
        // Every member is required.
        static Entry fromJson(const QJsonObject& object);

        bool operator==(const Entry& other) const = default;
    };

    // "yyyy-MM-dd"
    QString date;
    QList<Entry> entries;
    QStringList names;
    qint64 resultCount = 0;

    // The summary of one store search answer read on the given day.
    static SearchTop fromResults(const QString& date, const QList<ITunesApp>& results);
    // The same, made on a worker: excerpting ten descriptions by their graphemes took the
    // window's thread up to a millisecond for each search.
    static QFuture<SearchTop> fromResultsAway(QString date, QList<ITunesApp> results);

    QJsonObject toJson() const;
    // Every member is required; throws DecodingError.
    static SearchTop fromJson(const QJsonObject& object);
    QByteArray encode() const;
    static SearchTop decode(const QByteArray& json);

    bool operator==(const SearchTop& other) const = default;
};

} // namespace vantora
