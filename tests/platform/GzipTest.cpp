/*
 * Checks Gzip::gunzip on members assembled here, written by zlib and recorded from Python. Member
 * builds the header, body and trailer separately, so a test can spoil one part and leave the rest
 * valid. unpacked collects the pieces that gunzip hands to its callback, and failureOf turns a
 * thrown GzipError into its kind for the tables. The later tests cover several members in a row,
 * output in pieces and the limit on unpacked size.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <QList>

#include "support/DeflateBytes.h"
#include "platform/Gzip.h"

namespace vantora {
namespace {

using Kind = Gzip::GzipError::Kind;

// Negative window bits make zlib write a bare deflate stream, leaving the header and trailer to
// Member.
QByteArray rawDeflate(const QByteArray& data) {
    return test::deflateBytes(data, -MAX_WBITS);
}

// Lowest byte first, as gzip stores its numbers: 0x1234 in two bytes becomes 34 12.
QByteArray littleEndian(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xff));
    }
    return out;
}

// A null extra, name or comment leaves the field out, while an empty one that is not null is still
// written and flagged.
struct Member {
    QByteArray payload = "Date\tTerritory\tCounts\n2026-03-01\tUS\t12\n";
    QByteArray extra;
    QByteArray name;
    QByteArray comment;
    bool headerCrc = false;
    // Added to the size in the trailer only; the payload stays as it is.
    qint64 sizeDelta = 0;
    bool wrongCrc = false;

    QByteArray bytes() const {
        unsigned char flags = 0;
        QByteArray header("\x1f\x8b\x08", 3);
        QByteArray fields;
        if (!extra.isNull()) {
            flags |= 0x04;
            // The fields must follow in the format's own order of extra, name, comment and header
            // checksum, which is not the order of their flag bits. The extra field starts with its
            // length in two bytes, while name and comment end at a zero byte.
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
            // These bytes are not computed from the header, so a member carrying them unpacks only
            // if the reader passes over them without comparing.
            fields += "\xab\xcd";
        }
        header += char(flags);
        // The lengths are spelled out because a literal beginning with a zero byte would otherwise
        // be taken as empty.
        header += QByteArray(4, '\0') + QByteArray("\x00\x03", 2);
        quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size())));
        if (wrongCrc) {
            // Flipping the low 16 bits guarantees a value different from the right one.
            crc ^= 0xffff;
        }
        return header + fields + rawDeflate(payload) + littleEndian(crc, 4) +
               littleEndian(quint32(payload.size() + sizeDelta), 4);
    }
};

// Every unpacked byte, gathered as a caller that keeps them would.
QByteArray unpacked(const QByteArray& data, qint64 limit = Gzip::defaultLimit) {
    QByteArray output;
    Gzip::gunzip(data, limit, [&](const char* bytes, qsizetype size) { output.append(bytes, size); });
    return output;
}

// Gives nullopt when unpacking succeeds, so an unexpected success fails the comparison with a
// kind.
std::optional<Kind> failureOf(const QByteArray& data) {
    try {
        unpacked(data);
    } catch (const Gzip::GzipError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(GzipTest, UnpacksAMemberWhateverOptionalFieldsItHas) {
    const Member plain;
    EXPECT_EQ(unpacked(plain.bytes()), plain.payload);
    Member decorated;
    decorated.extra = "AP\x02\x00xy";
    decorated.name = "report.tsv";
    decorated.comment = "from the service";
    decorated.headerCrc = true;
    EXPECT_EQ(unpacked(decorated.bytes()), plain.payload);
    Member empty;
    empty.payload = "";
    EXPECT_EQ(unpacked(empty.bytes()), QByteArray());

    // A larger body takes several rounds of output.
    Member large;
    large.payload = QByteArray(300'000, 'x') + "end";
    EXPECT_EQ(unpacked(large.bytes()), large.payload);
}

TEST(GzipTest, RejectsWhatItCannotRead) {
    Member offByOne;
    offByOne.sizeDelta = 1;
    Member unterminatedName;
    unterminatedName.name = "name";
    QByteArray cutName = unterminatedName.bytes();
    // The cut falls just before the name's closing zero, and the bytes added contain none, so the
    // search for the end of the name runs out of data.
    cutName.truncate(cutName.indexOf("name") + 4);
    cutName += QByteArray(8, 'z');
    Member hugeExtra;
    hugeExtra.extra = "abcd";
    QByteArray pastEnd = hugeExtra.bytes();
    // Bytes 10 and 11 follow the fixed ten-byte header and hold the extra field's length, which
    // now claims 65535 bytes.
    pastEnd[10] = char(0xff);
    pastEnd[11] = char(0xff);
    QByteArray corrupt = Member().bytes();
    // Only the body is overwritten, between the ten-byte header and the eight-byte trailer. Its
    // first bits then name a block type that deflate reserves, so inflating fails.
    for (qsizetype i = 10; i < corrupt.size() - 8; ++i) {
        corrupt[i] = char(0xff);
    }
    QByteArray method9 = Member().bytes();
    method9[2] = 9;
    const QByteArray headerOnly = QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(6, '\0');
    Member badCrc;
    badCrc.wrongCrc = true;
    QByteArray noTrailer = Member().bytes();
    // Five of the trailer's eight bytes remain.
    noTrailer.chop(3);

    // A wrong start is notGzip, a right start that ends early is truncated. After a complete
    // member, bytes that do not begin another one are trailingData, even when zeros come before
    // them.
    const QList<std::pair<QByteArray, Kind>> cases{
        {QByteArray(), Kind::notGzip},
        {QByteArray("\x1f\x8b\x08", 3), Kind::truncated},
        {QByteArray(40, 'a'), Kind::notGzip},
        {method9, Kind::notGzip},
        {headerOnly, Kind::truncated},
        {cutName, Kind::truncated},
        {pastEnd, Kind::truncated},
        {corrupt, Kind::inflateFailed},
        {offByOne.bytes(), Kind::sizeMismatch},
        {badCrc.bytes(), Kind::crcMismatch},
        {noTrailer, Kind::truncated},
        // A later member is checked like the first.
        {Member().bytes() + badCrc.bytes(), Kind::crcMismatch},
        {Member().bytes() + offByOne.bytes(), Kind::sizeMismatch},
        {Member().bytes() + method9, Kind::notGzip},
        {Member().bytes() + QByteArray("\x1f\x8b", 2), Kind::truncated},
        {Member().bytes() + QByteArray("\0\0junk", 6), Kind::trailingData},
        {Member().bytes() + QByteArray("\n", 1), Kind::trailingData},
    };
    for (const auto& [data, kind] : cases) {
        EXPECT_EQ(failureOf(data), kind) << data.toHex().toStdString();
    }
    // isGzip accepts this member although gunzip refuses its method, so it answers only for how
    // the data begins.
    EXPECT_TRUE(Gzip::isGzip(method9));
    EXPECT_FALSE(Gzip::isGzip(QByteArray("\x1f", 1)));
    EXPECT_FALSE(Gzip::isGzip(QByteArray()));
}

TEST(GzipTest, ABodyCutShortIsTruncated) {
    Member large;
    large.payload = QByteArray(100'000, 'y') + QByteArray::number(12345);
    QByteArray bytes = large.bytes();
    // Drop the middle of the body but keep a trailer.
    bytes = bytes.left(bytes.size() / 2) + bytes.right(8);
    EXPECT_EQ(failureOf(bytes), Kind::truncated);
    EXPECT_EQ(failureOf(large.bytes().left(40)), Kind::truncated);
}

// Three members as Python's gzip module writes them; the last unpacks to as many bytes as the
// first, so only reading every member tells the whole from the first part.
const char* const pythonMembers =
    "1f8b080000000000020373492c49e50c492d2aca2cc92faae474ce2fcd2b29e632323032d53530d63530e40c0d"
    "e63434e20200066ff622270000001f8b080000000000020333323032d53530d63530e27471e534e7321ae58ff2"
    "e9c80700c344978c800200001f8b080000000000020333323032d5353006224eb7204e4b4b2e23988009676830"
    "a7a191b189a9993917006e85941c27000000";
// One member with a file name, as Python writes it.
const char* const pythonNamed =
    "1f8b08080000000002ff7265706f72742e7473760073492c49e50c492d2aca2cc92faae474ce2fcd2b29e63232"
    "3032d53530d63530e40c0de63434e20200066ff62227000000";

TEST(GzipTest, ReadsEveryMemberAsGzipDoes) {
    const QByteArray first = "Date\tTerritory\tCounts\n2025-03-01\tUS\t12\n";
    QByteArray whole = first;
    for (int i = 0; i < 40; ++i) {
        whole += "2025-03-02\tDE\t7\n";
    }
    // Both outer parts have 39 bytes, 22 + 17 in the first and 17 + 22 here, which the call to
    // left keeps in step.
    whole += QByteArray("2025-03-03\tFR\t99\n2025-03-04\tUS\t1234567\n").left(first.size());
    const QByteArray members = QByteArray::fromHex(pythonMembers);
    EXPECT_EQ(unpacked(members), whole);
    EXPECT_EQ(unpacked(QByteArray::fromHex(pythonNamed)), first);
    // Zero bytes after the last member are padding.
    EXPECT_EQ(unpacked(members + QByteArray(1000, '\0')), whole);

    // Members that zlib writes, one of them empty and one large.
    const QByteArray large(500'000, 'z');
    // Window bits of 31 are 15 for the largest window plus 16, which asks zlib for a gzip header
    // and trailer.
    const QByteArray zlibMembers = test::deflateBytes(first, 31) + test::deflateBytes("", 31) +
                                   test::deflateBytes(large, 31) + test::deflateBytes(first, 31);
    EXPECT_EQ(unpacked(zlibMembers), first + large + first);

    // The streaming form hands over the same bytes in pieces.
    QByteArray streamed;
    int pieces = 0;
    const qint64 length =
        Gzip::gunzip(zlibMembers, Gzip::defaultLimit, [&](const char* bytes, qsizetype size) {
            streamed.append(bytes, size);
            ++pieces;
        });
    EXPECT_EQ(streamed, first + large + first);
    // The returned length is the total over the four members, not that of the last one.
    EXPECT_EQ(length, streamed.size());
    EXPECT_GT(pieces, 1);
}

TEST(GzipTest, StopsAtTheLimitItIsGiven) {
    // Zeros pack extremely well, so the input stays far below the limits used here and only
    // counting the output can stop it.
    const QByteArray bomb = test::deflateBytes(QByteArray(4'000'000, '\0'), 31);
    // A limit equal to the unpacked size is still allowed; one byte less is not.
    EXPECT_EQ(unpacked(bomb, 4'000'000).size(), 4'000'000);
    try {
        unpacked(bomb, 3'999'999);
        // Without this line a call that returned normally would let the test pass.
        ADD_FAILURE() << "unpacked past the limit";
    } catch (const Gzip::GzipError& error) {
        EXPECT_EQ(error.kind(), Kind::tooLarge);
    }
    qint64 received = 0;
    const auto count = [&](const char*, qsizetype size) { received += size; };
    EXPECT_THROW(Gzip::gunzip(bomb, 100'000, count), Gzip::GzipError);
    // Pieces may reach the callback before the exception is thrown, but together they must stay
    // within the limit.
    EXPECT_LE(received, 100'000);
}

} // namespace
} // namespace vantora
