/*
 * Checks a JSON value type from text to value and back, along with its construction from C++
 * literals, its reading of numbers, and its equality and hash. Many expected values rely on
 * literals converting implicitly to JSONValue. Encoding is compared byte for byte, partly with
 * fixed text and partly with what JsonWriter makes of the same value as a QJsonValue, so the two
 * writers have to change together.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <QSet>

#include "model/JSONValue.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora {
namespace {

using Kind = JSONValue::Kind;

TEST(JSONValueTest, DecodesEachKindWithoutConfusingThem) {
    const std::pair<const char*, Kind> cases[] = {
        {"true", Kind::Bool}, {"1", Kind::Number},   {"\"1\"", Kind::String},
        {"null", Kind::Null}, {"[1]", Kind::Array},  {"{\"a\":1}", Kind::Object},
        {"0", Kind::Number},  {"false", Kind::Bool},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(JSONValue::fromJson(text).kind(), kind) << text;
    }
}

TEST(JSONValueTest, DecodesNestedValues) {
    const JSONValue value = JSONValue::fromJson(R"({"a":[1,"x",null,{"b":false}],"c":2.5})");
    const JSONValue expected = JSONValue::object({
        {"a", JSONValue::array({1, "x", nullptr, JSONValue::object({{"b", false}})})},
        {"c", 2.5},
    });
    EXPECT_EQ(value, expected);
}

TEST(JSONValueTest, DecodingFailures) {
    EXPECT_THROW(JSONValue::fromJson("{"), DecodingError);
    // Undefined is what Qt uses for a missing value. It has no JSON form, so it is an error and
    // does not become null.
    try {
        JSONValue::fromQJsonValue(QJsonValue(QJsonValue::Undefined));
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unsupported JSON value"));
    }
}

TEST(JSONValueTest, EncodesNumbersAsIntegersOnlyWhenWholeAndBelow1e15) {
    // The limit applies to the magnitude: 999999999999999 is the last whole number written in
    // plain digits, and 1e15 itself already takes an exponent, on both sides of zero. Negative
    // zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},
        {3.5, "3.5"},
        {-0.0, "0"},
        {1e15, "1e+15"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {-1e15, "-1e+15"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(JSONValue(number).toJson(), QByteArray(text)) << number;
    }
}

TEST(JSONValueTest, EncodesSortedKeysCompactOrPretty) {
    // The keys are given out of order at both levels, so the sorting has to reach nested objects
    // too.
    const JSONValue value = JSONValue::object({
        {"z", JSONValue::array({true, nullptr, "a/b"})},
        {"a", JSONValue::object({{"y", 1}, {"x", 2}})},
    });
    EXPECT_EQ(value.toJson(), QByteArray(R"({"a":{"x":2,"y":1},"z":[true,null,"a/b"]})"));
    JsonWriter::Options options;
    options.pretty = true;
    // This turns "a/b" into "a\/b"; by default, as above, slashes stay as they are.
    options.escapeSlashes = true;
    EXPECT_EQ(value.toJson(options), QByteArray("{\n"
                                                "  \"a\" : {\n"
                                                "    \"x\" : 2,\n"
                                                "    \"y\" : 1\n"
                                                "  },\n"
                                                "  \"z\" : [\n"
                                                "    true,\n"
                                                "    null,\n"
                                                "    \"a\\/b\"\n"
                                                "  ]\n"
                                                "}"));
}

TEST(JSONValueTest, EncodingThenDecodingGivesAnEqualValue) {
    // 123456789012345678 is above 2^53, so the double already holds a rounded value. The text has
    // to bring back that same double, not these digits.
    const JSONValue value = JSONValue::object({
        {"text", "é \"quoted\"\n😀"},
        {"numbers", JSONValue::array({0.1, -7, 1e300, 123456789012345678.0})},
        {"empty", JSONValue::object({})},
    });
    EXPECT_EQ(JSONValue::fromJson(value.toJson()), value);
}

TEST(JSONValueTest, WritesTheSameTextAsTheWriterDoesForQtValues) {
    // Half of a surrogate pair is not valid UTF-16. Both writers have to give the same output for
    // it.
    const QString loneSurrogate(QChar(0xd800));
    // The key order is the subtle part: 😀 is U+1F600, above U+FFFD, but its first UTF-16 unit is
    // D83D, which is below FFFD. A plain QString comparison would therefore sort the two keys the
    // other way round.
    const JSONValue value = JSONValue::object({
        {"text", "é \"quoted\"/\n\t\x01😀" + loneSurrogate},
        {"numbers", JSONValue::array({0.1, -7, -0.0, 1e300, 1e15, 123456789012345678.0, 3})},
        {"empty", JSONValue::object({})},
        {"none", JSONValue::array({})},
        {"nested", JSONValue::array({JSONValue::object({{"b", true}, {"a", JSONValue()}}),
                                     JSONValue::array({false})})},
        // Code-point order puts the character above U+FFFF after U+FFFD, UTF-16 order before.
        {"\uFFFD", 1},
        {"😀", 2},
        {"", 3},
    });
    // Runs all four combinations of the two options, since each changes the text on its own.
    for (const bool pretty : {false, true}) {
        for (const bool slashes : {false, true}) {
            JsonWriter::Options options;
            options.pretty = pretty;
            options.escapeSlashes = slashes;
            EXPECT_EQ(value.toJson(options).toStdString(),
                      JsonWriter::write(value.toQJsonValue(), options).toStdString());
        }
    }
    JsonWriter::Options failing;
    // JSON has no infinity. With this option encoding throws; without it the value is written as
    // null.
    failing.nonFiniteFails = true;
    const JSONValue infinite = JSONValue::array({std::numeric_limits<double>::infinity()});
    EXPECT_THROW(infinite.toJson(failing), EncodingError);
    EXPECT_EQ(infinite.toJson(), "[null]");
}

TEST(JSONValueTest, ConstructsFromLiterals) {
    EXPECT_EQ(JSONValue("abc").asString(), QStringLiteral("abc"));
    EXPECT_EQ(JSONValue(QStringLiteral("é")).asString(), QStringLiteral("é"));
    // A character becomes a string of one character, although char is an integer type in C++ and
    // could have ended up as a number.
    EXPECT_EQ(JSONValue('c'), JSONValue("c"));
    EXPECT_EQ(JSONValue(u'é'), JSONValue("é"));
    // This character takes two UTF-16 units, so it cannot go through a single QChar.
    EXPECT_EQ(JSONValue(U'😀'), JSONValue("😀"));
    EXPECT_EQ(JSONValue(QChar(u'x')), JSONValue("x"));
    EXPECT_EQ(JSONValue(42).kind(), Kind::Number);
    EXPECT_EQ(JSONValue(42).asNumber(), 42.0);
    EXPECT_EQ(JSONValue(qint64(-5)).asNumber(), -5.0);
    EXPECT_EQ(JSONValue(7u).asNumber(), 7.0);
    EXPECT_EQ(JSONValue(2.5).asNumber(), 2.5);
    // A bool converts to a number in C++ as well, so this checks that it keeps its own kind.
    EXPECT_EQ(JSONValue(true).kind(), Kind::Bool);
    EXPECT_TRUE(JSONValue(true).asBool());
    EXPECT_TRUE(JSONValue().isNull());
    EXPECT_TRUE(JSONValue(nullptr).isNull());
    EXPECT_EQ(JSONValue::array({1, "a"}).asArray().size(), 2);
    EXPECT_EQ(JSONValue::object({{"k", 1}}).asObject().value("k"), JSONValue(1));
}

TEST(JSONValueTest, StringArrayKeepsOrder) {
    EXPECT_EQ(JSONValue::stringArray({}), JSONValue(JSONValue::Array()));
    // An empty list still gives an array, not null.
    EXPECT_TRUE(JSONValue::stringArray({}).isArray());
    EXPECT_EQ(JSONValue::stringArray({"b", "a"}), JSONValue::array({"b", "a"}));
}

TEST(JSONValueTest, ReadsNumbersFromNumbersAndNumericText) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        JSONValue value;
        std::optional<double> asDouble;
        std::optional<qint64> asInt;
    };
    // Text counts only if the whole of it is a number: a space on either side or trailing letters
    // give nothing. The integer form cuts towards zero, so "-12.9" gives -12, and is missing where
    // the number does not fit. 9.2233720368547758e18 is 2^63, one above the largest qint64, while
    // its negative is exactly the smallest and still fits.
    const Case cases[] = {
        {"42", 42.0, 42},
        {"1e3", 1000.0, 1000},
        {"12.9", 12.9, 12},
        {"-12.9", -12.9, -12},
        {"+5", 5.0, 5},
        {"0x10", 16.0, 16},
        {" 42", std::nullopt, std::nullopt},
        {"\t42", std::nullopt, std::nullopt},
        {"42 ", std::nullopt, std::nullopt},
        {"42abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"\u0661", std::nullopt, std::nullopt}, // Arabic-Indic digit one
        {"inf", inf, std::nullopt},
        {"1e19", 1e19, std::nullopt},
        {-2.5, -2.5, -2},
        {-0.0, -0.0, 0},
        {9.2233720368547758e18, 9.2233720368547758e18, std::nullopt},
        {-9.2233720368547758e18, -9.2233720368547758e18, std::numeric_limits<qint64>::min()},
        {true, std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
        {JSONValue::array({1}), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QByteArray label = c.value.toJson();
        EXPECT_EQ(c.value.doubleValue(), c.asDouble) << label.constData();
        EXPECT_EQ(c.value.intValue(), c.asInt) << label.constData();
    }
    // NaN is not equal to itself, so it cannot be a row of the table above, which compares with
    // EXPECT_EQ.
    const std::optional<double> nan = JSONValue("nan").doubleValue();
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(JSONValue("nan").intValue(), std::nullopt);
}

TEST(JSONValueTest, EqualityAndHashAgree) {
    // 0.0 and -0.0 compare equal but differ in their bits, so the hash must not be taken from the
    // raw bytes. The order in which an object's keys are given must not count either.
    const std::pair<JSONValue, JSONValue> equal[] = {
        {0.0, -0.0},
        {JSONValue::object({{"a", 1}, {"b", "x"}}), JSONValue::object({{"b", "x"}, {"a", 1.0}})},
        {JSONValue::array({1, JSONValue::array({})}), JSONValue::array({1, JSONValue::array({})})},
        {nullptr, JSONValue()},
    };
    for (const auto& [a, b] : equal) {
        EXPECT_EQ(a, b) << a.toJson().constData();
        // Both sides use the same seed, because hashes are comparable only under one seed.
        EXPECT_EQ(qHash(a, 7), qHash(b, 7)) << a.toJson().constData();
    }
    // Values of different kinds are never equal here, even where C++ would convert one to the
    // other, as with 1 and true. Hashes are not compared, since unequal values may share one.
    const std::pair<JSONValue, JSONValue> different[] = {
        {1, "1"},
        {1, true},
        {0, false},
        {nullptr, "null"},
        {JSONValue::array({1, 2}), JSONValue::array({2, 1})},
        {JSONValue::object({{"a", 1}}), JSONValue::object({{"a", 1}, {"b", 1}})},
        {JSONValue::array({}), JSONValue::object({})},
    };
    for (const auto& [a, b] : different) {
        EXPECT_NE(a, b) << a.toJson().constData() << " " << b.toJson().constData();
    }
    const QSet<JSONValue> set{0.0, -0.0, JSONValue("0"), JSONValue(false)};
    // The two zeros fall together, while the text "0" and false stay separate, which leaves 3.
    EXPECT_EQ(set.size(), 3);
}

} // namespace
} // namespace vantora
