/*
 * Checks that `JsonRowsText::split` can cut one array of a JSON object into runs of whole
 * elements, which can be parsed apart, and leave the remaining text valid around an empty array.
 * Layouts it cannot follow with certainty must give no result instead of a wrong cut.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "reports/JsonRowsText.h"

namespace vantora {
namespace {

TEST(JsonRowsTextTest, RefusesLayoutsItCannotFollow) {
    for (const char* text : {
             "[1, 2]",                                    // not an object
             "{\"rows\": 3}",                             // not an array
             "{\"other\": [1]}",                          // no such key
             "{\"rows\": [1], \"rows\": [2]}",            // twice
             "{\"r\\u006fws\": [1], \"rows\": [2]}",      // a key written with escapes
             "{\"rows\": [1, 2]} x",                      // text after the object
             "{\"rows\": [1, \"open",                     // cut short
         }) {
        EXPECT_FALSE(JsonRowsText::split(QByteArrayView(text), "rows", 3)) << text;
    }
}

TEST(JsonRowsTextTest, RunsHoldEveryElementOnceAndTheRestKeepsItsPlace) {
    // Brackets, commas and an escaped quote inside strings must not end an element, and neither
    // must the commas of nested arrays. The "rows" inside "a" and the one in "z" are decoys: only
    // the key of the outer object counts.
    const QByteArray json =
        " {\"a\": {\"rows\": [9]}, \"rows\" : [ {\"t\": \"x, ] \\\" [\"}, [1, [2, 3]], \"}\", 4,"
        " {\"u\": [5, 6]}, 7 ], \"z\": [\"rows\"]} ";
    const QJsonArray whole =
        QJsonDocument::fromJson(json).object().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(whole.size(), 6);
    // 20 asks for more runs than there are elements; the number is an upper bound.
    for (const int parts : {1, 2, 3, 6, 20}) {
        const auto text = JsonRowsText::split(json, "rows", parts);
        ASSERT_TRUE(text) << parts;
        EXPECT_LE(text->runs.size(), parts);
        QJsonArray joined;
        for (const QByteArrayView run : text->runs) {
            QJsonParseError error;
            // A run has no brackets of its own, so it needs them to parse. A comma left at either
            // end would make this fail.
            const QByteArray array = '[' + run.toByteArray() + ']';
            const QJsonDocument document = QJsonDocument::fromJson(array, &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << array.constData();
            for (const QJsonValue& element : document.array()) {
                joined.append(element);
            }
        }
        EXPECT_EQ(joined, whole) << parts;
        EXPECT_EQ(text->rest, " {\"a\": {\"rows\": [9]}, \"rows\" : [], \"z\": [\"rows\"]} ");
    }
    const auto empty = JsonRowsText::split("{\"rows\":[]}", "rows", 4);
    ASSERT_TRUE(empty);
    // An empty array still gives one run, which is empty.
    EXPECT_EQ(empty->runs, QList<QByteArrayView>{""});
}

} // namespace
} // namespace vantora
