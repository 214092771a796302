/*
 * Checks strict JSON reading in two stages: text to a value, then an object's fields to typed
 * results. The parsing tests send good text, malformed text and written files through parseJson()
 * and its object and array forms, which throw DecodingError on a refusal. The field tests share
 * one parsed object and read it through the require and optional functions, which part ways over a
 * missing or null key.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/FileWriting.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "support/TestHome.h"

namespace vantora {
namespace {

TEST(JsonDecodeTest, ParsesAnySingleValueIncludingTopLevelScalars) {
    EXPECT_EQ(parseJson("1"), QJsonValue(1));
    EXPECT_EQ(parseJson(" true\n"), QJsonValue(true));
    EXPECT_EQ(parseJson("\"x/y\""), QJsonValue("x/y"));
    EXPECT_EQ(parseJson("\"a\\/b\""), QJsonValue("a/b"));
    EXPECT_TRUE(parseJson("null").isNull());
    EXPECT_EQ(parseJson("[1,[2]]"), QJsonValue(QJsonArray{1, QJsonArray{2}}));
    EXPECT_EQ(parseJson(R"({"a":{}})"), QJsonValue(QJsonObject{{"a", QJsonObject{}}}));
}

TEST(JsonDecodeTest, RejectsTextThatIsNotExactlyOneValue) {
    // Putting brackets round the text is not enough to test for one value: "1,2" would become a
    // good array of two and "" an empty one, and both must be refused. The string holding the byte
    // 0xff is refused because that byte cannot occur in UTF-8.
    for (const char* text : {"", "  ", "1 2", "1,2", "[", "]", "1]", "1],[2", "tru", R"({"a":})",
                             "{'a':1}", "\"\xff\"", "1,", ",1", "[1,]", R"({"a":1,})"}) {
        EXPECT_THROW(parseJson(text), DecodingError) << text;
    }
}

// Escapes the standard does not have and control characters standing in a string are refused,
// wherever the string is; the standard escapes all read.
TEST(JsonDecodeTest, StringsHoldOnlyTheStandardsEscapes) {
    // The last case passes its length, 6, because a QByteArray made from a plain literal would
    // stop at the NUL and lose the closing quote. The bad escape in "k\a" stands in a key, so keys
    // are held to the same rule as values.
    for (const QByteArray& text :
         {QByteArray(R"("\q")"), QByteArray(R"("\1")"), QByteArray(R"("\x41")"),
          QByteArray(R"("\u12")"), QByteArray(R"("\u12G4")"), QByteArray(R"("\U0041")"),
          QByteArray(R"("\)"), QByteArray(R"({"k\a": 1})"), QByteArray(R"(["ok", "\'"])"),
          QByteArray("\"tab\there\""), QByteArray("\"line\nbreak\""),
          QByteArray("{\"k\":\"\x1b[2J\"}"), QByteArray("\"nul\0\"", 6)}) {
        EXPECT_THROW(parseJson(text), DecodingError) << text.toStdString();
    }
    // The escapes D83D and DE00 join into the one character U+1F600, four bytes in UTF-8. U+001B
    // is accepted here as an escape, though the same control character standing raw is refused
    // above.
    EXPECT_EQ(parseJson(R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00 \u001B")"),
              QJsonValue(QString::fromUtf8("\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80 \x1b")));
    // The key's text ends in two backslashes, which read as one, so the quote after them closes
    // the key. Taking the second backslash as the start of a new escape would swallow that quote.
    // The character 0x7f may stand unescaped.
    EXPECT_EQ(parseJson("{\"a\\\\\": \"\x7f\"}"),
              QJsonValue(QJsonObject{{"a\\", QString(QChar(0x7f))}}));
}

// What the program writes to its own files reads back, controls and lone surrogates included.
TEST(JsonDecodeTest, FilesTheProgramWroteStayReadable) {
    QString every;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        every.append(QChar(unit));
    }
    // U+2028 comes next, so this high surrogate stays unpaired. Appending a low surrogate straight
    // after it would make an ordinary character and lose the case.
    every.append(QChar(0xd800));
    every += QStringLiteral("\u2028 / é 😀");
    const QJsonObject record{{every, every}, {"list", QJsonArray{every, 1.5, true}}};
    const QString path = test::TestHome::path() + QStringLiteral("/drafts.json");
    for (const QByteArray& written :
         {JsonWriter::write(record), JsonWriter::write(record, {.pretty = true, .escapeSlashes = true}),
          QJsonDocument(record).toJson()}) {
        ASSERT_TRUE(writeFileAtomically(path, written));
        const std::optional<QByteArray> read = readWholeFile(path);
        // This has to end the test on a failed read, since the optional is dereferenced next.
        ASSERT_TRUE(read);
        EXPECT_EQ(parseJsonObject(*read), record) << written.toStdString();
    }
}

TEST(JsonDecodeTest, TopLevelShapeIsChecked) {
    EXPECT_EQ(parseJsonObject(R"({"a":1})").value("a"), QJsonValue(1));
    EXPECT_THROW(parseJsonObject("[]"), DecodingError);
    EXPECT_EQ(parseJsonArray("[1]").size(), 1);
    EXPECT_THROW(parseJsonArray("{}"), DecodingError);
}

class JsonFieldsTest : public ::testing::Test {
protected:
    // The numbers sit at the edges of integer reading: "exact" is 2^53 + 1, which no double holds,
    // and "huge" is above the largest signed 64-bit integer, about 9.22e18. "nul" is present but
    // null, while the tests use "absent" for a key that is not here at all.
    const QJsonObject object = parseJsonObject(R"({
        "s": "text", "n": 2, "f": 2.5, "whole": 2.0, "negzero": -0.0, "huge": 1e19,
        "exact": 9007199254740993, "b": false, "nul": null, "a": [1], "o": {"k": 1},
        "list": ["x", "y"], "mixed": ["x", 1], "unknown": "ignored"
    })");
};

TEST_F(JsonFieldsTest, RequiredFieldsReadTheirType) {
    EXPECT_EQ(requireString(object, "s"), "text");
    EXPECT_EQ(requireDouble(object, "f"), 2.5);
    // A number written without a fraction also reads as a double.
    EXPECT_EQ(requireDouble(object, "n"), 2.0);
    EXPECT_EQ(requireBool(object, "b"), false);
    EXPECT_EQ(requireArray(object, "a"), QJsonArray{1});
    EXPECT_EQ(requireObject(object, "o").value("k"), QJsonValue(1));
    EXPECT_EQ(requireStringList(object, "list"), QStringList({"x", "y"}));
}

TEST_F(JsonFieldsTest, IntegersMustBeWholeAndInRange) {
    EXPECT_EQ(requireInt(object, "n"), 2);
    // Being whole is judged by the value, not the spelling: 2.0 reads as 2 and -0.0 as 0, while
    // 2.5 throws below.
    EXPECT_EQ(requireInt(object, "whole"), 2);
    EXPECT_EQ(requireInt(object, "negzero"), 0);
    // A detour through a double would give 9007199254740992, one too low, so the integer has to
    // stay an integer from the parser to here.
    EXPECT_EQ(requireInt(object, "exact"), 9007199254740993LL);
    EXPECT_THROW(requireInt(object, "f"), DecodingError);
    EXPECT_THROW(requireInt(object, "huge"), DecodingError);
    EXPECT_THROW(requireInt(object, "s"), DecodingError);
}

TEST_F(JsonFieldsTest, MissingNullAndWrongTypesFailNamingTheKey) {
    struct Case {
        std::function<void()> read;
        const char* key;
    };
    // The optional readers forgive a missing or null key only. A present value of the wrong type,
    // such as 2.5 for optionalInt(), throws just as the require functions do.
    const Case cases[] = {
        {[&] { requireString(object, "absent"); }, "absent"},
        {[&] { requireString(object, "nul"); }, "nul"},
        {[&] { requireString(object, "n"); }, "n"},
        {[&] { requireDouble(object, "s"); }, "s"},
        {[&] { requireBool(object, "n"); }, "n"},
        {[&] { requireArray(object, "o"); }, "o"},
        {[&] { requireObject(object, "a"); }, "a"},
        {[&] { requireStringList(object, "mixed"); }, "mixed"},
        {[&] { optionalString(object, "b"); }, "b"},
        {[&] { optionalInt(object, "f"); }, "f"},
        {[&] { optionalStringList(object, "s"); }, "s"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const DecodingError& error) {
            // The key is looked for with its quotation marks, so a message that merely has the
            // letter n in some word does not pass for naming "n".
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(c.key)))
                << error.what();
        }
    }
}

TEST_F(JsonFieldsTest, OptionalFieldsTreatNullAsAbsent) {
    EXPECT_EQ(optionalString(object, "absent"), std::nullopt);
    EXPECT_EQ(optionalString(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalDouble(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalInt(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalBool(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalArray(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalObject(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalString(object, "s"), QString("text"));
    EXPECT_EQ(optionalInt(object, "n"), 2);
    EXPECT_EQ(optionalBool(object, "b"), false);
    // Null counts as no value, but false counts as one: hasValue() asks about presence, not truth.
    EXPECT_FALSE(hasValue(object, "nul"));
    EXPECT_TRUE(hasValue(object, "b"));
}

} // namespace
} // namespace vantora
