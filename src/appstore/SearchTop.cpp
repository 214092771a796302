/*
 * Condenses a store search answer into a small summary and converts that summary to and from JSON.
 * fromResults does the condensing, directly or through fromResultsAway on the worker pool. encode
 * and decode wrap toJson and fromJson with the byte form, so the key names in those two must match
 * for a saved summary to be read back.
 */
#include "appstore/SearchTop.h"

#include <functional>

#include <QJsonArray>
#include <QtConcurrent/QtConcurrentRun>

#include "appstore/StoreText.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/WorkerPool.h"

namespace vantora {

namespace {
constexpr qsizetype kEntryCount = 10;
constexpr qsizetype kNameCount = 100;
} // namespace

QJsonObject SearchTop::Entry::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},           {QStringLiteral("name"), name},
        {QStringLiteral("ratings"), ratings}, {QStringLiteral("genre"), genre},
        {QStringLiteral("blurb"), blurb},
    };
}

// The values are positional, so their order must follow the declaration order of Entry's members.
SearchTop::Entry SearchTop::Entry::fromJson(const QJsonObject& object) {
    return Entry{
        requireString(object, QStringLiteral("id")),
        requireString(object, QStringLiteral("name")),
        requireInt(object, QStringLiteral("ratings")),
        requireString(object, QStringLiteral("genre")),
        requireString(object, QStringLiteral("blurb")),
    };
}

SearchTop SearchTop::fromResults(const QString& date, const QList<ITunesApp>& results) {
    SearchTop top;
    top.date = date;
    top.resultCount = results.size();
    // An answer of 150 apps gives 10 entries, 100 names and a resultCount of 150; one of 4 gives 4
    // of each.
    for (qsizetype i = 0; i < results.size() && i < kNameCount; ++i) {
        const ITunesApp& app = results[i];
        if (i < kEntryCount) {
            // An app without a rating count is stored with 0, so afterwards it looks the same as
            // an app with no ratings.
            top.entries.append(Entry{
                QString::number(app.trackId), app.trackName, app.userRatingCount.value_or(0),
                app.primaryGenreName.value_or(QString()), collapseWhitespace(app.description)});
        }
        top.names.append(app.trackName);
    }
    return top;
}

QFuture<SearchTop> SearchTop::fromResultsAway(QString date, QList<ITunesApp> results) {
    // The closure owns the date and the results, so the work does not depend on the caller staying
    // around.
    const std::function<SearchTop()> make = [date = std::move(date), results = std::move(results)] {
        return fromResults(date, results);
    };
    return QtConcurrent::run(workerPool(), make);
}

QJsonObject SearchTop::toJson() const {
    QJsonArray entryArray;
    for (const Entry& entry : entries) {
        entryArray.append(entry.toJson());
    }
    return QJsonObject{
        {QStringLiteral("date"), date},
        {QStringLiteral("entries"), entryArray},
        {QStringLiteral("names"), QJsonArray::fromStringList(names)},
        {QStringLiteral("resultCount"), resultCount},
    };
}

// The lengths of the lists are not checked against the limits used in fromResults, nor resultCount
// against the names, so code reading a decoded summary should go by the actual list sizes.
SearchTop SearchTop::fromJson(const QJsonObject& object) {
    SearchTop top;
    top.date = requireString(object, QStringLiteral("date"));
    for (const QJsonValue& value : requireArray(object, QStringLiteral("entries"))) {
        top.entries.append(
            Entry::fromJson(decodeObject(value, QStringLiteral("the element of \"entries\""))));
    }
    top.names = requireStringList(object, QStringLiteral("names"));
    top.resultCount = requireInt(object, QStringLiteral("resultCount"));
    return top;
}

QByteArray SearchTop::encode() const {
    return JsonWriter::write(toJson());
}

// Throws on bytes that do not parse as well as on missing members; the caller has to handle both.
SearchTop SearchTop::decode(const QByteArray& json) {
    return fromJson(parseJsonObject(json));
}

} // namespace vantora
