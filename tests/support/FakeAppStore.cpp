/*
 * Plays an App Store storefront on a FakeHttpServer. serve builds the search answer and the chart
 * once from the given ids, then registers a fixed answer for /search and a catch-all that tells
 * lookups, images, review feeds and charts apart by path. Records, reviews and pictures are
 * computed from ids, numbers and paths without chance, so tests can predict them.
 */
#include "support/FakeAppStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <zlib.h>

#include "support/DeflateBytes.h"

namespace vantora::test {

namespace {

// The review feed wraps each plain value in an object with a "label" field.
QJsonObject label(const QString& text) {
    return {{QStringLiteral("label"), text}};
}

// Appends one PNG chunk: length, type, data, checksum. The big-endian length counts the data
// alone, while the CRC covers type and data, so IEND has length 0 but still a CRC over its four
// letters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                               uInt(body.size()))),
                 crc.data());
    png += length + body + crc;
}

} // namespace

QByteArray FakeAppStore::results(const QJsonArray& apps) {
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), apps.size()},
                                     {QStringLiteral("results"), apps}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject FakeAppStore::appRecord(qint64 id, const QString& name) const {
    const QString shown = name.isEmpty() ? QStringLiteral("Rival %1").arg(id) : name;
    QJsonArray shots;
    for (int shot = 0; shot < 3; ++shot) {
        // These addresses lead back to the fake server, where the /shots/ branch of serve draws
        // the picture.
        shots.append(m_server.url(QStringLiteral("/shots/%1-%2-392x696bb.png").arg(id).arg(shot))
                         .toString());
    }
    // Figures follow from the id: 17 gets a rating of 3.5 + 2/10 = 3.7 and 100 + 17 * 31 = 627
    // ratings. For ids from 0 up, ratings stay between 3.5 and 4.9.
    return {{QStringLiteral("trackId"), id},
            {QStringLiteral("trackName"), shown},
            {QStringLiteral("sellerName"), QStringLiteral("Maker of %1 & Sons").arg(shown)},
            {QStringLiteral("artistName"), QStringLiteral("Maker of %1 & Sons").arg(shown)},
            {QStringLiteral("primaryGenreName"), QStringLiteral("Health & Fitness")},
            {QStringLiteral("genres"), QJsonArray{QStringLiteral("Health & Fitness")}},
            {QStringLiteral("trackViewUrl"),
             QStringLiteral("https://apps.example.test/app/id%1").arg(id)},
            {QStringLiteral("bundleId"), QStringLiteral("com.example.app%1").arg(id)},
            {QStringLiteral("averageUserRating"), 3.5 + double(id % 15) / 10},
            {QStringLiteral("userRatingCount"), 100 + (id % 977) * 31},
            {QStringLiteral("formattedPrice"), QStringLiteral("Free")},
            {QStringLiteral("price"), 0},
            {QStringLiteral("version"), QStringLiteral("3.%1").arg(id % 10)},
            {QStringLiteral("releaseDate"), QStringLiteral("2021-03-04T08:00:00Z")},
            {QStringLiteral("currentVersionReleaseDate"), QStringLiteral("2026-11-20T08:00:00Z")},
            {QStringLiteral("releaseNotes"),
             QStringLiteral("Faster sounds & fewer taps 😴.\nA calmer night screen.")},
            {QStringLiteral("description"),
             QStringLiteral("Sleep sounds, white noise and gentle alarms.\n\n")
                 .repeated(12) + QStringLiteral("צלילי שינה לכל לילה.")},
            {QStringLiteral("languageCodesISO2A"), QJsonArray{QStringLiteral("EN"),
                                                             QStringLiteral("HE")}},
            {QStringLiteral("screenshotUrls"), shots},
            {QStringLiteral("artworkUrl100"),
             m_server.url(QStringLiteral("/shots/%1-icon-100x100bb.png").arg(id)).toString()}};
}

// Pages count from 1. A lower page would make number negative and index before the start of
// titles, so serve checks the range before it calls.
QByteArray FakeAppStore::reviewPage(qint64 appId, int page) {
    static const QString titles[] = {
        QStringLiteral("Rain & thunder"), QStringLiteral("Sleep 😴 at last"),
        QStringLiteral("שינה טובה"), QStringLiteral("Too many ads"),
        QStringLiteral("Works on my watch")};
    QJsonArray entries;
    for (int index = 0; index < 50; ++index) {
        // Numbers run on across pages, which keeps review ids distinct: page 2, index 3 is number
        // 53, with title "Too many ads #53", 4 stars and version 3.1.
        const int number = (page - 1) * 50 + index;
        const QString title = titles[number % 5] + QStringLiteral(" #%1").arg(number);
        // The date goes back a month per page: number 53 gets month 12 - 1 = 11 and day 1 + 25 =
        // 26. Page 10 reaches March; from page 13 on the month would no longer be valid.
        QJsonObject entry{
            {QStringLiteral("id"), label(QStringLiteral("%1-%2").arg(appId).arg(number))},
            {QStringLiteral("im:rating"), label(QString::number(1 + number % 5))},
            {QStringLiteral("title"), label(title)},
            {QStringLiteral("content"),
             label(QStringLiteral("It plays rain & waves all night. ").repeated(1 + number % 7))},
            {QStringLiteral("im:version"), label(QStringLiteral("3.%1").arg(number % 4))},
            {QStringLiteral("updated"),
             label(QStringLiteral("2026-%1-%2T09:15:00-07:00")
                       .arg(12 - number / 50, 2, 10, QLatin1Char('0'))
                       .arg(1 + number % 28, 2, 10, QLatin1Char('0')))},
            {QStringLiteral("author"),
             QJsonObject{{QStringLiteral("name"), label(QStringLiteral("Reader %1").arg(number))}}}};
        entries.append(entry);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("feed"),
                                      QJsonObject{{QStringLiteral("entry"), entries}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray FakeAppStore::png(int width, int height, quint32 rgb) {
    // The 13 bytes of IHDR: width, height, depth and colour type, then compression, filter and
    // interlace, which stay 0.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // truecolour
    // Each PNG row starts with a filter byte, so a row 98 pixels wide takes 1 + 3 * 98 = 295
    // bytes.
    QByteArray row(1, '\0'); // no filter
    for (int x = 0; x < width; ++x) {
        // The casts keep the low eight bits: 0x3060a0 gives 30, 60 and a0.
        row += char(rgb >> 16);
        row += char(rgb >> 8);
        row += char(rgb);
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // One colour means one row, repeated. Window bits of 15 give the zlib wrapper that IDAT
    // requires; raw DEFLATE or gzip would not decode.
    appendChunk(png, "IDAT", deflateBytes(row.repeated(height), 15));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// The catch-all copies names and the chart but also keeps this, so the object must live as long as
// the server may answer.
void FakeAppStore::serve(const QList<qint64>& found, const QHash<qint64, QString>& names) {
    QJsonArray searched;
    QJsonArray chart;
    for (qint64 id : found) {
        searched.append(appRecord(id, names.value(id)));
        // A chart entry holds nothing but the id, as text; a client gets the name and the rest
        // from a lookup.
        chart.append(QJsonObject{
            {QStringLiteral("id"),
             QJsonObject{{QStringLiteral("attributes"),
                          QJsonObject{{QStringLiteral("im:id"), QString::number(id)}}}}}});
    }
    m_server.answer("GET", QStringLiteral("/search"), FakeAnswer::json(200, results(searched)));
    const QByteArray chartBody =
        QJsonDocument(QJsonObject{{QStringLiteral("feed"),
                                   QJsonObject{{QStringLiteral("entry"), chart}}}})
            .toJson(QJsonDocument::Compact);
    // The store's feeds: charts and reviews of every storefront, told apart by their path.
    m_server.handle("GET", QStringLiteral("/*"), [this, names, chartBody](const ReceivedRequest& request) {
        const QString path = request.path;
        if (path == u"/lookup") {
            QJsonArray apps;
            for (const QString& id : request.queryValue(QStringLiteral("id")).split(u',')) {
                bool number = false;
                const qint64 value = id.toLongLong(&number);
                // Parts that are not numbers are left out: "12,x,7" answers with two records, in
                // the order asked.
                if (number) {
                    apps.append(appRecord(value, names.value(value)));
                }
            }
            return FakeAnswer::json(200, results(apps));
        }
        if (path.startsWith(u"/shots/")) {
            // Screenshots are drawn at a quarter of the 392x696 in their names, 98x174, which
            // keeps their shape; icons are a full 100x100. The colour depends on the path's
            // length, so an app's three screenshots share one.
            const bool icon = path.contains(u"-icon-");
            FakeAnswer answer = FakeAnswer::text(
                200, png(icon ? 100 : 98, icon ? 100 : 174, 0x3060a0 + quint32(path.size()) * 0x0b0b0b));
            // Replaces the plain-text type that text() gave the answer.
            answer.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png"));
            return answer;
        }
        if (path.contains(u"/rss/customerreviews/")) {
            const QStringList parts = path.split(u'/');
            int page = 0;
            qint64 id = 0;
            // Looking at each path segment finds page and id in whichever order they come.
            for (const QString& part : parts) {
                if (part.startsWith(u"page=")) {
                    page = part.mid(5).toInt();
                } else if (part.startsWith(u"id=")) {
                    id = part.mid(3).toLongLong();
                }
            }
            // A missing or unreadable page stays 0. It gets an empty object with status 200, as
            // does page 11, so paging ends without an error.
            return FakeAnswer::json(200, page >= 1 && page <= 10 ? reviewPage(id, page) : "{}");
        }
        if (path.contains(u"/rss/top")) {
            return FakeAnswer::json(200, chartBody);
        }
        // A path that fits none of the above fails with 404 instead of passing for an empty
        // answer.
        return FakeAnswer::json(404, "{}");
    });
}

} // namespace vantora::test
