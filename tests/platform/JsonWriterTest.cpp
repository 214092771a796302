/*
 * Checks the exact bytes JsonWriter produces for numbers, strings, key order and layout. Tables of
 * cases compare write() with literal text, and other tests pass the output back through
 * parseJson() to show that no digits are lost. Without options the output is compact and a number
 * that is not finite becomes null; the Options fields change the layout, the slashes and that
 * handling.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora {
namespace {

struct NumberCase {
    double number;
    const char* written;
};

TEST(JsonWriterTest, WritesWholeNumbersBelow1e15AsIntegersAndOthersInShortestForm) {
    // The cases stand on both sides of the 1e15 bound: 999999999999999 is written as plain digits,
    // while 1e15 itself becomes 1e+15. With a fraction, 1000000000000000.5 keeps its digits.
    // Negative zero loses its sign, and 0.1 + 0.2 needs 17 digits to stay distinct from 0.3.
    const NumberCase cases[] = {
        {3.0, "3"},
        {3.5, "3.5"},
        {-0.0, "0"},
        {0.0, "0"},
        {-32000.0, "-32000"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {123456789012345683968.0, "1.2345678901234568e+20"},
        {1e300, "1e+300"},
        {1000000000000000.5, "1000000000000000.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},
        {123456789.125, "123456789.125"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(JsonWriter::write(QJsonValue(c.number)), QByteArray(c.written)) << c.number;
    }
}

TEST(JsonWriterTest, WritesIntegersThatNoDoubleHoldsDigitForDigit) {
    // The lowest qint64, -2^63, is a power of two that a double holds exactly, so the last case is
    // one above it.
    for (const qint64 number : {qint64(9007199254740993), std::numeric_limits<qint64>::max(),
                                std::numeric_limits<qint64>::min() + 1}) {
        const QByteArray expected = QByteArray::number(number);
        EXPECT_EQ(JsonWriter::write(QJsonValue(number)), expected);
        // Starting from parsed text shows that the digits survive reading as well as writing.
        EXPECT_EQ(JsonWriter::write(parseJson(expected)), expected);
    }
    // One that a double holds exactly reads back the same from the double's form.
    const QByteArray exact = JsonWriter::write(QJsonValue(qint64(9007199254740992)));
    // 2^53 is above 1e15 and so is written with an exponent, although it came in as an integer.
    EXPECT_EQ(exact, "9.007199254740992e+15");
    // toInteger() falls back to 0 for a number that is not whole, so this also shows that the
    // exponent form is read as a whole value.
    EXPECT_EQ(parseJson(exact).toInteger(), qint64(9007199254740992));
}

TEST(JsonWriterTest, ShortestFormReadsBackToTheSameDouble) {
    // The last number is the largest finite double. Cut to 16 digits it would be
    // 1.797693134862316e308, which is out of range, so all 17 are needed.
    for (const double number : {0.1 + 0.2, 1e15, 1.0 / 3.0, -2.5e-300, 1.7976931348623157e308}) {
        const QByteArray text = JsonWriter::write(QJsonValue(number));
        EXPECT_EQ(parseJson(text).toDouble(), number) << text.constData();
    }
}

TEST(JsonWriterTest, NonFiniteNumberFailsWhenAsked) {
    JsonWriter::Options options;
    options.nonFiniteFails = true;
    // The NaN lies in an array inside an object, so the error has to come up from a nested value
    // and not just from the top one.
    const QJsonObject object{{"a", QJsonArray{1, std::numeric_limits<double>::quiet_NaN()}}};
    EXPECT_THROW(JsonWriter::write(object, options), EncodingError);
    EXPECT_EQ(JsonWriter::write(object), QByteArray(R"({"a":[1,null]})"));
}

struct StringCase {
    QString text;
    bool escapeSlashes;
    QByteArray written;
};

TEST(JsonWriterTest, EscapesOnlyWhatJsonNeedsAndKeepsNonAsciiAsUtf8) {
    const StringCase cases[] = {
        {QStringLiteral("say \"hi\""), false, R"("say \"hi\"")"},
        {QStringLiteral("a\\b"), false, R"("a\\b")"},
        {QStringLiteral("24/7"), false, R"("24/7")"},
        {QStringLiteral("24/7"), true, R"("24\/7")"},
        {QStringLiteral("\n\r\t\b\f"), false, R"("\n\r\t\b\f")"},
        {QString(QChar(0x01)) + QChar(0x1f) + QChar(0x00), false, R"("\u0001\u001f\u0000")"},
        {QStringLiteral("\x7f"), false, "\"\x7f\""},
        {QStringLiteral("café 日本 😀"), false, QStringLiteral("\"café 日本 😀\"").toUtf8()},
        // Lone surrogates have no UTF-8 form and keep their code unit as an escape.
        {QString(QChar(0xd83d)) + u'x', false, R"("\ud83dx")"},
        {u'x' + QString(QChar(0xdc00)), false, R"("x\udc00")"},
        {QString(QChar(0xdc00)) + QChar(0xd83d), false, R"("\udc00\ud83d")"},
    };
    for (const StringCase& c : cases) {
        JsonWriter::Options options;
        options.escapeSlashes = c.escapeSlashes;
        EXPECT_EQ(JsonWriter::write(QJsonValue(c.text), options), c.written)
            << c.written.constData();
    }
}

TEST(JsonWriterTest, SortsKeysAtEveryLevel) {
    // Keys are out of order in the outer object, in the object under "b" and in the one within the
    // array, so sorting the top level alone would fail.
    const QJsonObject object{
        {"b", QJsonObject{{"z", 1}, {"a", 2}}},
        {"a", QJsonArray{QJsonObject{{"d", true}, {"c", QJsonValue::Null}}}},
    };
    EXPECT_EQ(JsonWriter::write(object),
              QByteArray(R"({"a":[{"c":null,"d":true}],"b":{"a":2,"z":1}})"));
}

TEST(JsonWriterTest, SortsKeysByCodePoint) {
    // Upper case before lower case, and a supplementary character after U+FFFF although its
    // first UTF-16 unit is smaller.
    const QString emoji = QStringLiteral("😀");
    const QString last = QString(QChar(0xFFFF));
    // The emoji is U+1F600, stored as the units 0xD83D and 0xDE00. Comparing units, as QString
    // does, puts 0xD83D before 0xFFFF; comparing code points puts 0x1F600 after it, so value 2 has
    // to come before value 1.
    const QJsonObject object{{emoji, 1}, {last, 2}, {"a", 3}, {"B", 4}};
    const QByteArray expected =
        "{\"B\":4,\"a\":3,\"" + last.toUtf8() + "\":2,\"" + emoji.toUtf8() + "\":1}";
    EXPECT_EQ(JsonWriter::write(object), expected);
}

TEST(JsonWriterTest, PrettyLayoutUsesTwoSpacesAndSpacedColons) {
    const QJsonObject object{
        {"b", QJsonArray{1, QJsonObject{{"y", "x"}}}},
        {"a", QJsonObject{}},
        {"c", QJsonArray{}},
    };
    JsonWriter::Options options;
    options.pretty = true;
    // Keys are still sorted in this layout, while array elements keep their order. Empty
    // containers stay closed on one line, and no line break follows the last brace.
    EXPECT_EQ(JsonWriter::write(object, options), QByteArray("{\n"
                                                             "  \"a\" : {},\n"
                                                             "  \"b\" : [\n"
                                                             "    1,\n"
                                                             "    {\n"
                                                             "      \"y\" : \"x\"\n"
                                                             "    }\n"
                                                             "  ],\n"
                                                             "  \"c\" : []\n"
                                                             "}"));
    EXPECT_EQ(JsonWriter::write(QJsonObject{{"a", 1}}, options), QByteArray("{\n  \"a\" : 1\n}"));
}

TEST(JsonWriterTest, WritesTopLevelScalarsAndEmptyContainers) {
    // A QJsonDocument holds only an object or an array at the top, so a bare true or null has to
    // be written from the QJsonValue itself.
    EXPECT_EQ(JsonWriter::write(QJsonValue(true)), QByteArray("true"));
    EXPECT_EQ(JsonWriter::write(QJsonValue(QJsonValue::Null)), QByteArray("null"));
    EXPECT_EQ(JsonWriter::write(QJsonArray{}), QByteArray("[]"));
    EXPECT_EQ(JsonWriter::write(QJsonObject{}), QByteArray("{}"));
}

} // namespace
} // namespace vantora
