/*
 * Turns the bodies of the store's JSON feeds into chart ids and reviews. feedEntries finds the
 * entry objects, and parseTopChart and parseReviewFeed pass each one to a reader of single
 * entries, leaving out those it cannot read. Shapes are checked at each level before going deeper,
 * so an unexpected body gives an empty result instead of an exception.
 */
#include "appstore/StoreFeed.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include "appstore/AppStoreRecords.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

// The text under entry[key]["label"], or the empty text.
QString label(const QJsonObject& entry, const QString& key) {
    // A missing key gives an undefined value, which is not an object, so absent and misshapen
    // members both end as the empty text.
    const QJsonValue member = entry.value(key);
    if (!member.isObject()) {
        return QString();
    }
    const QJsonValue text = member.toObject().value(QStringLiteral("label"));
    return text.isString() ? text.toString() : QString();
}

} // namespace

QList<QJsonObject> feedEntries(const QByteArray& body) {
    QJsonValue document;
    try {
        document = parseJson(body);
    } catch (const DecodingError&) {
        // A feed that is not JSON has no entries.
        return {};
    }
    if (!document.isObject()) {
        return {};
    }
    const QJsonValue feed = document.toObject().value(QStringLiteral("feed"));
    if (!feed.isObject()) {
        return {};
    }
    const QJsonValue entry = feed.toObject().value(QStringLiteral("entry"));
    // A feed may carry a lone entry as a plain object instead of a list; it is wrapped so that
    // callers see one form.
    if (entry.isObject()) {
        return {entry.toObject()};
    }
    if (!entry.isArray()) {
        return {};
    }
    QList<QJsonObject> entries;
    for (const QJsonValue& element : entry.toArray()) {
        if (!element.isObject()) {
            // One element that is not an object voids the whole list, including the entries
            // already collected.
            return {};
        }
        entries.append(element.toObject());
    }
    return entries;
}

std::optional<QString> chartEntryId(const QJsonObject& entry) {
    const QJsonValue id = entry.value(QStringLiteral("id"));
    if (!id.isObject()) {
        return std::nullopt;
    }
    const QJsonValue attributes = id.toObject().value(QStringLiteral("attributes"));
    if (!attributes.isObject()) {
        return std::nullopt;
    }
    const QJsonValue appId = attributes.toObject().value(QStringLiteral("im:id"));
    // The id counts only as a JSON string; a number there gives nothing.
    if (!appId.isString()) {
        return std::nullopt;
    }
    return appId.toString();
}

QStringList parseTopChart(const QByteArray& body) {
    QStringList ids;
    for (const QJsonObject& entry : feedEntries(body)) {
        // Entries without an id are skipped and the rest close up, so an index in the result can
        // be smaller than the place in the feed.
        if (auto id = chartEntryId(entry)) {
            ids.append(*id);
        }
    }
    return ids;
}

std::optional<QDateTime> parseFeedDate(const QString& text) {
    // Compiled once and reused. The anchors demand that the whole text matches, without even a
    // trailing line break, and the colon in the offset is optional. Fractions of a second do not
    // match.
    static const QRegularExpression pattern(
        QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})"
                       "(Z|([+-])([0-9]{2}):?([0-9]{2}))\\z"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    // The pattern checks only the digits' places: 2024-02-30 or 25:00:00 gets this far and is
    // turned away here.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    if (match.captured(7) != QLatin1String("Z")) {
        const int hours = match.captured(9).toInt();
        const int minutes = match.captured(10).toInt();
        if (hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        // For "2024-01-31T09:15:00-07:00" this gives (7 * 60 + 0) * 60 = 25200, negated to -25200
        // below, and the result is 16:15:00 UTC.
        offsetSeconds = (hours * 60 + minutes) * 60;
        if (match.captured(8) == QLatin1String("-")) {
            offsetSeconds = -offsetSeconds;
        }
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
}

std::optional<AppReview> parseReviewEntry(const QJsonObject& entry) {
    const QString ratingText = label(entry, QStringLiteral("im:rating"));
    const std::optional<qint64> rating = parseDecimalInteger(ratingText);
    // The rating decides whether an entry is a review at all. Other missing labels only leave
    // empty texts, and an unreadable date leaves the date unset.
    if (!rating) {
        return std::nullopt;
    }
    AppReview review;
    review.id = label(entry, QStringLiteral("id"));
    review.rating = *rating;
    review.title = label(entry, QStringLiteral("title"));
    review.body = label(entry, QStringLiteral("content"));
    review.version = label(entry, QStringLiteral("im:version"));
    const QJsonValue author = entry.value(QStringLiteral("author"));
    // The author's name sits one level deeper than the other labels, under "author" and then
    // "name".
    if (author.isObject()) {
        review.author = label(author.toObject(), QStringLiteral("name"));
    }
    review.date = parseFeedDate(label(entry, QStringLiteral("updated")));
    return review;
}

QList<AppReview> parseReviewFeed(const QByteArray& body) {
    QList<AppReview> reviews;
    for (const QJsonObject& entry : feedEntries(body)) {
        if (auto review = parseReviewEntry(entry)) {
            reviews.append(*review);
        }
    }
    return reviews;
}

} // namespace vantora
