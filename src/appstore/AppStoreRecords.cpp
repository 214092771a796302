/*
 * Turns the JSON of the lookup and search services into app records, writes records back as JSON
 * for the disk cache, and parses decimal integers strictly. Reading goes from bytes to an object
 * to fields, and a decoding failure at any step leaves as an exception. Writing goes through
 * EncodableApp, whose keys must match the ones ITunesApp::fromJson() reads, since cached text is
 * decoded by the same function.
 */
#include "appstore/AppStoreRecords.h"

#include <limits>

#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/OptionalJsonFields.h"

namespace vantora {

// A field added here must also be added to EncodableApp::toJson(), or it is lost when the app is
// read back from the cache.
ITunesApp ITunesApp::fromJson(const QJsonObject& object) {
    ITunesApp app;
    app.trackId = requireInt(object, QStringLiteral("trackId"));
    app.trackName = requireString(object, QStringLiteral("trackName"));
    app.sellerName = optionalString(object, QStringLiteral("sellerName"));
    app.artistName = optionalString(object, QStringLiteral("artistName"));
    app.genres = optionalStringList(object, QStringLiteral("genres"));
    app.primaryGenreName = optionalString(object, QStringLiteral("primaryGenreName"));
    app.description = optionalString(object, QStringLiteral("description"));
    app.userRatingCount = optionalInt(object, QStringLiteral("userRatingCount"));
    app.averageUserRating = optionalDouble(object, QStringLiteral("averageUserRating"));
    app.artworkUrl100 = optionalString(object, QStringLiteral("artworkUrl100"));
    app.artworkUrl512 = optionalString(object, QStringLiteral("artworkUrl512"));
    app.formattedPrice = optionalString(object, QStringLiteral("formattedPrice"));
    app.version = optionalString(object, QStringLiteral("version"));
    app.currentVersionReleaseDate =
        optionalString(object, QStringLiteral("currentVersionReleaseDate"));
    app.releaseDate = optionalString(object, QStringLiteral("releaseDate"));
    app.trackViewUrl = optionalString(object, QStringLiteral("trackViewUrl"));
    return app;
}

ITunesApp ITunesApp::decode(const QByteArray& json) {
    return fromJson(parseJsonObject(json));
}

ITunesResponse ITunesResponse::decode(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    ITunesResponse response;
    // Kept as the service sent it and not compared with the list, so it can differ from
    // results.size().
    response.resultCount = optionalInt(object, QStringLiteral("resultCount"));
    const QJsonArray results = requireArray(object, QStringLiteral("results"));
    for (const QJsonValue& result : results) {
        response.results.append(ITunesApp::fromJson(
            decodeObject(result, QStringLiteral("the element of \"results\""))));
    }
    return response;
}

EncodableApp::EncodableApp(const ITunesApp& source)
    : app(source) {
    // Clears the date in the copy, so the source keeps its own. toJson() writes no such key
    // either, which makes this copy match what a read from the cache gives back.
    app.releaseDate.reset();
}

QJsonObject EncodableApp::toJson() const {
    QJsonObject object{
        {QStringLiteral("trackId"), app.trackId},
        {QStringLiteral("trackName"), app.trackName},
    };
    insertPresent(object, QStringLiteral("sellerName"), app.sellerName);
    insertPresent(object, QStringLiteral("artistName"), app.artistName);
    // Tests for presence, not content: an empty list is written as [] and stays distinct from a
    // missing one. In the same way a rating count of 0 is written below.
    if (app.genres) {
        object.insert(QStringLiteral("genres"), QJsonArray::fromStringList(*app.genres));
    }
    insertPresent(object, QStringLiteral("primaryGenreName"), app.primaryGenreName);
    insertPresent(object, QStringLiteral("description"), app.description);
    if (app.userRatingCount) {
        object.insert(QStringLiteral("userRatingCount"), *app.userRatingCount);
    }
    if (app.averageUserRating) {
        object.insert(QStringLiteral("averageUserRating"), *app.averageUserRating);
    }
    insertPresent(object, QStringLiteral("artworkUrl100"), app.artworkUrl100);
    insertPresent(object, QStringLiteral("artworkUrl512"), app.artworkUrl512);
    insertPresent(object, QStringLiteral("formattedPrice"), app.formattedPrice);
    insertPresent(object, QStringLiteral("version"), app.version);
    insertPresent(object, QStringLiteral("currentVersionReleaseDate"),
                  app.currentVersionReleaseDate);
    insertPresent(object, QStringLiteral("trackViewUrl"), app.trackViewUrl);
    return object;
}

QByteArray EncodableApp::encode() const {
    return JsonWriter::write(toJson(), {.nonFiniteFails = true});
}

std::optional<qint64> parseDecimalInteger(const QString& text) {
    qsizetype start = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        start = 1;
    }
    // Catches the empty text, with start at 0, and a lone sign, with start at 1.
    if (start == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number, which reaches the minimum without overflow.
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const int digit = c - u'0';
        // Checks before multiplying, since signed overflow is undefined. With value at
        // -922337203685477580, digit 8 gives a bound of -922337203685477580 and passes, reaching
        // exactly the minimum. Digit 9 gives -922337203685477579, so the value lies below the
        // bound and the text is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" without a minus gets this far, but its positive value is one above
        // the maximum and cannot be formed by negation.
        if (value == std::numeric_limits<qint64>::min()) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

} // namespace vantora
