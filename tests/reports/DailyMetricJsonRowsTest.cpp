/*
 * Checks a fast reader of JSON rows against the general one: DailyMetricJsonRows::read must give
 * the same rows for text the writer produced, and no value for other text, valid or not. written()
 * and rowWith() make the input, and generalRows() makes the rows to compare with. The input is the
 * bare elements of an array, without its brackets.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "reports/DailyMetricJsonRows.h"

namespace vantora {
namespace {

// The rows the general reader makes of the same elements.
QList<DailyMetric> generalRows(const QByteArray& elements) {
    QList<DailyMetric> rows;
    for (const QJsonValue& row : parseJsonArray('[' + elements + ']')) {
        rows.append(DailyMetric::fromJson(row.toObject()));
    }
    return rows;
}

QByteArray written(const QList<DailyMetric>& rows) {
    QJsonArray array;
    for (const DailyMetric& row : rows) {
        array.append(row.toJson());
    }
    // The array text is cut at both ends to drop the brackets, so two rows become {...},{...} and
    // an empty list becomes empty text.
    const QByteArray text = JsonWriter::write(array);
    return text.sliced(1, text.size() - 2);
}

// A replacement text that isn't found leaves the row valid. Such a case then fails the
// EXPECT_FALSE below, so a change in the writer's spacing or number format shows up there.
QByteArray rowWith(const char* replaced, const char* by) {
    DailyMetric row{{"2026-02-27", "us", DiscoverySource::search}};
    row.impressions = 120;
    row.proceeds = 13.98;
    return written({row}).replace(replaced, by);
}

TEST(DailyMetricJsonRowsTest, ReadsWhatTheWriterWritesAsTheGeneralReaderDoes) {
    DailyMetric search{{"2026-02-27", "us", DiscoverySource::search}};
    search.impressions = 999999999999999;
    search.pageViews = -4;
    // This sum is 0.30000000000000004 as a double, so the text must keep 17 significant digits to
    // read back equal.
    search.proceeds = 0.1 + 0.2;
    search.newProceeds = 1e300;
    DailyMetric other{{"2026-02-28", "gb", DiscoverySource::other}};
    other.proceeds = 2.5e-8;
    other.newProceeds = -2.5;
    // The third row repeats the first after a row of another date, so sharing the date text must
    // work for rows that aren't neighbours.
    const QByteArray text = written({search, other, search});
    const std::optional<QList<DailyMetric>> rows = DailyMetricJsonRows::read(text);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, generalRows(text));
    EXPECT_EQ(*rows, (QList<DailyMetric>{search, other, search}));
    // Rows of one date share its text.
    EXPECT_TRUE(rows->at(0).date.isSharedWith(rows->at(2).date));
    // Blank input is an empty list, which differs from the missing value that means the text was
    // not read.
    EXPECT_EQ(DailyMetricJsonRows::read(" \n"), QList<DailyMetric>());
}

TEST(DailyMetricJsonRowsTest, OtherFormsAreLeftToTheGeneralReader) {
    const QByteArray valid = rowWith("", "");
    const QByteArray cases[] = {
        // Valid JSON, read alike by the general reader.
        rowWith("\"impressions\":120", "\"impressions\":120.0"),
        rowWith("\"impressions\":120", "\"impressions\":1.2e2"),
        rowWith("\"impressions\":120", "\"impressions\":1234567890123456789"),
        rowWith("\"territory\":\"us\"", "\"territory\":\"\\u0075s\""),
        rowWith("\"territory\":\"us\"", "\"territory\":\"\xc3\xa9\""),
        rowWith("\"date\":", "\"d\\u0061te\":"),
        rowWith("{", "{\"extra\":1,"),
        // Refused by both.
        rowWith("\"impressions\":120", "\"impressions\":0120"),
        rowWith("\"impressions\":120", "\"impressions\":null"),
        rowWith("\"impressions\":120", "\"impressions\":1e999"),
        rowWith("\"proceeds\":13.98", "\"proceeds\":13."),
        rowWith("\"source\":\"search\"", "\"source\":\"Search\""),
        rowWith("\"date\":\"2026-02-27\",", ""),
        rowWith("{", "{\"date\":\"2026-02-27\","),
        rowWith("}", "},"),
        valid + valid,
        valid.chopped(1),
    };
    for (const QByteArray& text : cases) {
        EXPECT_FALSE(DailyMetricJsonRows::read(text)) << text.constData();
    }
    // A comma with line breaks, tabs and spaces after it is accepted between rows, though a comma
    // after the last row is not.
    EXPECT_TRUE(DailyMetricJsonRows::read(valid + ",\r\n\t " + valid));
}

} // namespace
} // namespace vantora
