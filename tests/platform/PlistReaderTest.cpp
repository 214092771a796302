/*
 * Checks which property lists PlistReader::read refuses with PlistError and that the values it
 * does return are exact. Small helpers build the input byte by byte: binaryPlist joins encoded
 * objects with an offset table and a trailer, ref and dateObject encode what goes into those
 * objects, and xmlPlist wraps a value in a document. The expected values are written out in the
 * tests, except for one set of dates, which Python's plistlib both encodes and reads back for
 * comparison.
 */
#include <cstring>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QVariant>

#include "platform/PlistReader.h"

namespace vantora {
namespace {

// Takes the bytes from the highest down, so bigEndian(258, 4) gives 00 00 01 02. At most eight
// bytes may be asked for, as a quint64 cannot be shifted by 64 bits or more.
QByteArray bigEndian(quint64 value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.append(char((value >> (8 * i)) & 0xff));
    }
    return out;
}

// A binary property list of the given encoded objects, the first one the top; references
// and offsets are four bytes wide.
QByteArray binaryPlist(const QList<QByteArray>& objects) {
    QByteArray out("bplist00");
    QByteArray table;
    for (const QByteArray& object : objects) {
        // Offsets count from the start of the data, so the first object, right after the
        // eight-byte header, is at 8. The offset must be noted before the object is appended.
        table += bigEndian(quint64(out.size()), 4);
        out += object;
    }
    const quint64 tableOffset = quint64(out.size());
    out += table;
    // The trailer is 32 bytes: six unused, the widths of an offset and of a reference, then the
    // object count, the index of the top object and where the table starts. With a single
    // nine-byte date object the table starts at 17.
    out += QByteArray(6, '\0');
    out += char(4);
    out += char(4);
    out += bigEndian(quint64(objects.size()), 8);
    out += bigEndian(0, 8);
    out += bigEndian(tableOffset, 8);
    return out;
}

// Its width must stay the same as the reference width that binaryPlist writes in the trailer.
QByteArray ref(quint64 object) {
    return bigEndian(object, 4);
}

// The marker 0x33 means a date in 2^3 = 8 bytes. The double's bits are copied unchanged into an
// integer so that bigEndian can order them; converting the value instead would lose the fraction
// and the encoding.
QByteArray dateObject(double secondsFrom2001) {
    quint64 bits = 0;
    std::memcpy(&bits, &secondsFrom2001, sizeof bits);
    return "\x33" + bigEndian(bits, 8);
}

QByteArray xmlPlist(const QByteArray& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + value +
           "</plist>";
}

TEST(PlistReaderTest, RefusesWhatLibplistWouldCrashOnOrReadWrongly) {
    const QByteArray deepXml =
        xmlPlist(QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000));
    QList<QByteArray> deepBinary;
    for (int i = 0; i < 100000; ++i) {
        // 0xA1 is an array of one element, and object i refers to object i + 1, so the last array
        // refers to object 100,000, the plain false appended after the loop.
        deepBinary.append("\xA1" + ref(quint64(i + 1)));
    }
    deepBinary.append(QByteArray("\x08", 1));
    // Data with a NUL inside is given its length, since a bare literal would end at the NUL. The
    // dates 3e9 seconds either side of 2001 fall about 95 years away, in 1905 and 2096. The
    // sixteen-byte integer has a zero upper half and 2^63 below it, one more than a qint64 holds.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"NUL in an XML string", xmlPlist(QByteArray("<string>a\0b</string>", 20))},
        {"NUL reference in an XML key", xmlPlist("<dict><key>a&#0;</key><true/></dict>")},
        {"XML nested 200,000 deep", deepXml},
        {"binary nested 100,000 deep", binaryPlist(deepBinary)},
        {"binary array holding itself", binaryPlist({"\xA1" + ref(0)})},
        {"U+0000 in a binary string", binaryPlist({QByteArray("\x62\x00\x41\x00\x00", 5)})},
        {"U+0000 in a binary key",
         binaryPlist({"\xD1" + ref(1) + ref(2), QByteArray("\x61\x00\x00", 3), "\x51x"})},
        {"NUL in a binary ASCII string", binaryPlist({QByteArray("\x53" "a\0b", 4)})},
        {"leading U+FEFF in a binary string", binaryPlist({QByteArray("\x62\xFE\xFF\x00\x41", 5)})},
        {"leading U+FEFF in an XML string", xmlPlist("<string>\xEF\xBB\xBFx</string>")},
        {"leading U+FEFF reference in an XML string", xmlPlist("<string>&#xFEFF;x</string>")},
        {"binary date before 1932", binaryPlist({dateObject(-3e9)})},
        {"binary date after 2069", binaryPlist({dateObject(3e9)})},
        {"XML date in 1900", xmlPlist("<date>1900-01-01T00:00:00Z</date>")},
        {"XML date in 2100", xmlPlist("<date>2100-01-01T00:00:00Z</date>")},
        {"binary integer 2^63",
         binaryPlist({"\x14" + bigEndian(0, 8) + bigEndian(quint64(1) << 63, 8)})},
        {"XML integer 2^63", xmlPlist("<integer>9223372036854775808</integer>")},
        {"XML integer 2^64 - 1", xmlPlist("<integer>18446744073709551615</integer>")},
        {"an oversized body", xmlPlist("<string>" + QByteArray(5 * 1024 * 1024, 'a') + "</string>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(PlistReader::read(c.data), PlistError);
    }
}

// Python's plistlib writes dates on both sides of 2001, fractions of a second included, and
// says what it reads back; the reader must read the same moments.
TEST(PlistReaderTest, ReadsDatesAsAStandardWriterMeantThem) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    QProcess writer;
    // The script prints two lines: the list in hex, so that binary data survives as text, and the
    // milliseconds since 1970 of each date as plistlib read it back.
    writer.start(python,
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import datetime as d, plistlib, sys\n"
                      "D = d.datetime\n"
                      "dates = [D(1999, 12, 31, 23, 59, 59, 500000), D(1970, 1, 1),\n"
                      "         D(2000, 12, 31, 23, 59, 59, 750000), D(2000, 12, 31, 23, 59, 59),\n"
                      "         D(2001, 1, 1), D(2001, 1, 1, 0, 0, 0, 250000),\n"
                      "         D(1969, 7, 20, 20, 17, 40, 125000), D(2024, 3, 5, 8, 0, 0, 500000),\n"
                      "         D(1950, 6, 1, 12, 0, 0, 1000)]\n"
                      "data = plistlib.dumps(dates, fmt=plistlib.FMT_BINARY)\n"
                      "back = plistlib.loads(data)\n"
                      "ms = d.timedelta(milliseconds=1)\n"
                      "sys.stdout.write(data.hex() + '\\n')\n"
                      "sys.stdout.write(' '.join(str((t - D(1970, 1, 1)) // ms) for t in back))\n")});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
    // The second line ends without a newline, so the split leaves no empty third part.
    ASSERT_EQ(lines.size(), 2);
    const QVariantList read = PlistReader::read(QByteArray::fromHex(lines[0])).toList();
    const QList<QByteArray> expected = lines[1].split(' ');
    ASSERT_EQ(read.size(), expected.size());
    for (qsizetype index = 0; index < read.size(); ++index) {
        const QDateTime date = read[index].toDateTime();
        // A date just before 2001 shows a wrong rounding: 23:59:59.75 on the last day of 2000 is
        // stored as -0.25 seconds, and cutting that to whole seconds would give 2001.
        EXPECT_EQ(date.toMSecsSinceEpoch(), expected[index].toLongLong())
            << date.toString(Qt::ISODateWithMs).toStdString();
        // Equal moments may still carry different time zones, so this is checked apart.
        EXPECT_EQ(date.timeSpec(), Qt::UTC);
    }
}

TEST(PlistReaderTest, ReadsValuesAtTheEdgesOfTheirRangesExactly) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC);
    // Moves the count from 1970 to 2001, where dateObject starts: 1709625600 - 978307200 =
    // 731318400.
    const double seconds = double(moment.toSecsSinceEpoch() - 978307200);
    EXPECT_EQ(PlistReader::read(binaryPlist({dateObject(seconds)})).toDateTime(), moment);
    EXPECT_EQ(PlistReader::read(xmlPlist("<date>2024-03-05T08:00:00Z</date>")).toDateTime(),
              moment);
    // The lowest qint64 has a magnitude of 2^63, which is refused without its minus sign, so the
    // sign has to count in the range check.
    EXPECT_EQ(PlistReader::read(xmlPlist("<integer>-9223372036854775808</integer>")).toLongLong(),
              std::numeric_limits<qint64>::min());
    EXPECT_EQ(PlistReader::read(xmlPlist("<integer>9223372036854775807</integer>")).toLongLong(),
              std::numeric_limits<qint64>::max());
    // A negative number written in sixteen bytes is the number.
    EXPECT_EQ(PlistReader::read(binaryPlist({"\x14" + bigEndian(~quint64(0), 8) +
                                             bigEndian(~quint64(0), 8)}))
                  .toLongLong(),
              -1);
    // A U+FEFF after the first character is kept.
    EXPECT_EQ(PlistReader::read(binaryPlist({QByteArray("\x62\x00\x41\xFE\xFF", 5)})).toString(),
              QStringLiteral("A\uFEFF"));
}

TEST(PlistReaderTest, ReadsLongArraysAndSharedValues) {
    QByteArray items;
    for (int i = 0; i < 100000; ++i) {
        items += "<integer>" + QByteArray::number(i) + "</integer>";
    }
    const QVariantList list = PlistReader::read(xmlPlist("<array>" + items + "</array>")).toList();
    ASSERT_EQ(list.size(), 100000);
    EXPECT_EQ(list.last().toLongLong(), 99999);

    // One string referred to twice reads as two equal strings.
    const QVariantList shared =
        PlistReader::read(binaryPlist({"\xA2" + ref(1) + ref(1), "\x52hi"})).toList();
    // Both references name object 1, after the array itself at 0. Sharing is not a cycle, so it
    // must not be refused like the array that holds itself.
    EXPECT_EQ(shared, (QVariantList{QStringLiteral("hi"), QStringLiteral("hi")}));
}

} // namespace
} // namespace vantora
