/*
 * Builds gzip members byte by byte and checks what Gzip::gunzip returns for good ones and which
 * GzipError kind it throws for damaged ones. Member::bytes assembles header, optional fields, raw
 * deflate body and trailer; the tests alter either a Member setting before that call or the
 * finished bytes after it. failureOf turns the thrown error into a value, so one table can hold
 * the rejection cases.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "DeflateBytes.h"
#include "connect/Gzip.h"

namespace vantora {
namespace {

using Kind = Gzip::GzipError::Kind;

QByteArray rawDeflate(const QByteArray& data) {
    // Negative window bits ask zlib for a bare deflate stream; a zlib header here would sit where
    // gunzip expects the body to start.
    return test::deflateBytes(data, -MAX_WBITS);
}

// Least significant byte first, as gzip stores its numbers: 300003 in 4 bytes becomes e3 93 04 00.
QByteArray littleEndian(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xff));
    }
    return out;
}

struct Member {
    QByteArray payload = "Date\tTerritory\tCounts\n2026-03-01\tUS\t12\n";
    QByteArray extra;
    QByteArray name;
    QByteArray comment;
    bool headerCrc = false;
    qint64 sizeDelta = 0;
    bool wrongCrc = false;

    QByteArray bytes() const {
        unsigned char flags = 0;
        QByteArray header("\x1f\x8b\x08", 3);
        QByteArray fields;
        // Null, not empty, means absent: an empty but non-null value still sets its flag and
        // writes its length or terminator. Gzip fixes the order extra, name, comment, header
        // checksum, so these blocks can't be swapped.
        if (!extra.isNull()) {
            flags |= 0x04;
            fields += littleEndian(quint32(extra.size()), 2) + extra;
        }
        if (!name.isNull()) {
            flags |= 0x08;
            fields += name + '\0';
        }
        if (!comment.isNull()) {
            flags |= 0x10;
            fields += comment + '\0';
        }
        if (headerCrc) {
            flags |= 0x02;
            // Fixed bytes rather than a computed checksum, so the decorated member unpacks only if
            // gunzip skips this field without verifying it.
            fields += "\xab\xcd";
        }
        header += char(flags);
        header += QByteArray(4, '\0') + QByteArray("\x00\x03", 2);
        quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size())));
        if (wrongCrc) {
            crc ^= 0xffff;
        }
        return header + fields + rawDeflate(payload) + littleEndian(crc, 4) +
               littleEndian(quint32(payload.size() + sizeDelta), 4);
    }
};

std::optional<Kind> failureOf(const QByteArray& data) {
    try {
        Gzip::gunzip(data);
    } catch (const Gzip::GzipError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(GzipTest, UnpacksAMemberWhateverOptionalFieldsItHas) {
    const Member plain;
    EXPECT_EQ(Gzip::gunzip(plain.bytes()), plain.payload);
    Member decorated;
    decorated.extra = "AP\x02\x00xy";
    decorated.name = "report.tsv";
    decorated.comment = "from the service";
    decorated.headerCrc = true;
    EXPECT_EQ(Gzip::gunzip(decorated.bytes()), plain.payload);
    Member badCrc;
    badCrc.wrongCrc = true;
    EXPECT_EQ(Gzip::gunzip(badCrc.bytes()), plain.payload);
    Member empty;
    empty.payload = "";
    EXPECT_EQ(Gzip::gunzip(empty.bytes()), QByteArray());

    // A larger body takes several rounds of output.
    Member large;
    large.payload = QByteArray(300'000, 'x') + "end";
    EXPECT_EQ(Gzip::gunzip(large.bytes()), large.payload);
}

TEST(GzipTest, RejectsWhatItCannotRead) {
    Member offByOne;
    offByOne.sizeDelta = 1;
    Member unterminatedName;
    unterminatedName.name = "name";
    QByteArray cutName = unterminatedName.bytes();
    // The name starts at offset 10, so this keeps 14 bytes. The eight z's bring the total to 22
    // without a zero byte to end the name, and the search for its end runs out of data.
    cutName.truncate(cutName.indexOf("name") + 4);
    cutName += QByteArray(8, 'z');
    Member hugeExtra;
    hugeExtra.extra = "abcd";
    QByteArray pastEnd = hugeExtra.bytes();
    // Raises the stored length of the extra field from 4 to 65535, far past the end of the data.
    pastEnd[10] = char(0xff);
    pastEnd[11] = char(0xff);
    QByteArray corrupt = Member().bytes();
    // A first body byte of 0xff opens the stream with block type 3, which deflate reserves, so
    // inflating fails while header and trailer stay intact.
    for (qsizetype i = 10; i < corrupt.size() - 8; ++i) {
        corrupt[i] = char(0xff);
    }
    QByteArray method9 = Member().bytes();
    method9[2] = 9;
    // Ten header bytes and eight for a trailer, with no body between them.
    const QByteArray headerOnly = QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(14, '\0');

    const QList<std::pair<QByteArray, Kind>> cases{
        {QByteArray(), Kind::notGzip},
        {QByteArray("\x1f\x8b\x08", 3), Kind::notGzip},
        {QByteArray(40, 'a'), Kind::notGzip},
        {method9, Kind::notGzip},
        {headerOnly, Kind::truncated},
        {cutName, Kind::truncated},
        {pastEnd, Kind::truncated},
        {corrupt, Kind::inflateFailed},
        {offByOne.bytes(), Kind::sizeMismatch},
    };
    for (const auto& [data, kind] : cases) {
        EXPECT_EQ(failureOf(data), kind) << data.toHex().toStdString();
    }
    // isGzip accepts a method that gunzip then refuses as notGzip, so a true result doesn't
    // promise that unpacking works.
    EXPECT_TRUE(Gzip::isGzip(method9));
    EXPECT_FALSE(Gzip::isGzip(QByteArray("\x1f", 1)));
    EXPECT_FALSE(Gzip::isGzip(QByteArray()));
}

TEST(GzipTest, ABodyCutShortFailsToInflate) {
    Member large;
    large.payload = QByteArray(100'000, 'y') + QByteArray::number(12345);
    QByteArray bytes = large.bytes();
    // Drop the middle of the body but keep a trailer.
    bytes = bytes.left(bytes.size() / 2) + bytes.right(8);
    EXPECT_EQ(failureOf(bytes), Kind::inflateFailed);
}

} // namespace
} // namespace vantora
