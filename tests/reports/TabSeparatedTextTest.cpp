/*
 * Checks the parser for tab-separated report texts, the pairing of its rows with column names, and
 * the streaming reader. The parser takes the first line that is not blank as the header and the
 * rest as rows, and the records are then built from that table. The reader hands out one line at a
 * time from a device and reports failure and skipped lines apart. The cases centre on line ends,
 * trimming, bounds on size, and lines that cross the buffer's edge.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "reports/TabSeparatedReader.h"
#include "reports/TabSeparatedText.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

TEST(TabSeparatedTextTest, EmptyTextsGiveNoHeaderAndNoRecords) {
    // Blank lines are dropped whichever line ends they use, so a text made of nothing else has
    // neither header nor rows.
    for (const char* text : {"", "\n", "\r\n\r\n", "\r\r\n\n"}) {
        const TabSeparatedText table = parseTabSeparated(q(text));
        EXPECT_TRUE(table.header.isEmpty()) << text;
        EXPECT_TRUE(table.rows.isEmpty()) << text;
        EXPECT_TRUE(tabSeparatedRecords(table).isEmpty()) << text;
    }
}

TEST(TabSeparatedTextTest, EveryLineEndSplitsTheSameWay) {
    // CR LF, LF and CR each end a line. In "\n\r" the two are separate line ends with a blank line
    // between them, and that line is skipped like the others.
    const char* texts[] = {"a\tb\r\n1\t2", "a\tb\r\n1\t2\r\n", "a\tb\n1\t2\n",
                           "a\tb\r1\t2\r", "a\tb\n\r1\t2",     "\n\na\tb\n\n\n1\t2\n\n"};
    for (const char* text : texts) {
        const TabSeparatedText table = parseTabSeparated(q(text));
        EXPECT_EQ(table.header, words({"a", "b"})) << text;
        EXPECT_EQ(table.rows, QList<QStringList>{words({"1", "2"})}) << text;
    }
    const TabSeparatedText headerOnly = parseTabSeparated(q("a\tb\r\n"));
    EXPECT_EQ(headerOnly.header, words({"a", "b"}));
    EXPECT_TRUE(headerOnly.rows.isEmpty());
}

TEST(TabSeparatedTextTest, FieldsAreTrimmedButOtherwiseKeptAsWritten) {
    const QString mark(QChar(0xFEFF));
    // A byte order mark is removed at the very start of the text only; the one before x belongs to
    // its field and stays.
    const TabSeparatedText table =
        parseTabSeparated(mark + q("Date \t Event\u00A0Name\t\t") + mark + q(" Counts\n   \n") +
                          mark + q("x\t \"quoted, text\" \t\\n\tend\t\n"));
    EXPECT_EQ(table.header, words({"Date", "Event\u00A0Name", "", " Counts"}));
    ASSERT_EQ(table.rows.size(), 2);
    // A line of spaces is not blank: it is a row of one empty field.
    EXPECT_EQ(table.rows[0], words({""}));
    // Quotes have no special meaning and a backslash followed by n stays two characters. The tab
    // at the end of the line opens one more field, which is empty.
    EXPECT_EQ(table.rows[1],
              (QStringList{mark + u'x', q("\"quoted, text\""), q("\\n"), q("end"), QString()}));
}

TEST(TabSeparatedTextTest, RecordsPairColumnsWithFieldsWhileBothExist) {
    // One row is shorter than the header, one longer and one empty. Missing fields leave their
    // column out of the record, and the extra "4" has no column and is dropped.
    const TabSeparatedText table{words({"a", "b", "c"}),
                                 {words({"1"}), words({"1", "2", "3", "4"}), {}}};
    const QList<ReportRecord> records = tabSeparatedRecords(table);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], (ReportRecord{{q("a"), q("1")}}));
    EXPECT_EQ(records[1], (ReportRecord{{q("a"), q("1")}, {q("b"), q("2")}, {q("c"), q("3")}}));
    EXPECT_TRUE(records[2].isEmpty());

    const QList<ReportRecord> repeated =
        tabSeparatedRecords(TabSeparatedText{words({"x", "x"}), {words({"1", "2"})}});
    // When a column name occurs twice, the later field replaces the earlier one, so x is 2.
    EXPECT_EQ(repeated, QList<ReportRecord>{(ReportRecord{{q("x"), q("2")}})});
}

TEST(TabSeparatedTextTest, LinesAndFieldsAreBounded) {
    // A line of nothing but tabs keeps no more fields than the bound.
    const QString tabs = q("a\tb\n") + QString(4'000'000, u'\t') + q("\n1\t2\n");
    // Without a bound the 4,000,000 tabs would make 4,000,001 empty fields. The row after it must
    // still be read in full.
    const TabSeparatedText wide = parseTabSeparated(tabs);
    ASSERT_EQ(wide.rows.size(), 2);
    EXPECT_EQ(wide.rows[0].size(), TabSeparatedReader::mostFields);
    EXPECT_EQ(wide.rows[1], words({"1", "2"}));

    // A line past the length bound is skipped whole, wherever the buffer splits it.
    const QString longLine(TabSeparatedReader::longestLine + 1, u'x');
    // One character over the bound is enough. The long line is tried both with a line after it and
    // as the end of the text, where no line end shows that it is over.
    for (const QString& text : {q("a\n") + longLine + q("\r\nb\n"), q("a\n") + longLine}) {
        const TabSeparatedText table = parseTabSeparated(text);
        EXPECT_EQ(table.header, words({"a"}));
        EXPECT_EQ(table.rows, text.endsWith(u'x') ? QList<QStringList>{}
                                                  : QList<QStringList>{words({"b"})});
    }
}

TEST(TabSeparatedTextTest, TheReaderStreamsLinesAcrossItsBuffer) {
    // Lines of every length around the buffer's edges, with CR LF split between two reads.
    QByteArray data = "\xEF\xBB\xBF";
    QList<QByteArray> expected;
    for (int i = 0; expected.size() < 3000; ++i) {
        // The lengths run from 1 to 2500 and jump about: i = 1 gives 1 + 7919 % 2500 = 420 letters
        // b. The added 1 matters, as an empty line would be skipped and the lists would no longer
        // match.
        const QByteArray line = QByteArray(1 + (i * 7919) % 2500, char('a' + i % 26));
        expected.append(line);
        data += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    // The buffer reads straight from data, which therefore has to stay alive and unchanged until
    // the loop is done.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TabSeparatedReader reader(buffer);
    QList<QByteArray> lines;
    QByteArrayView line;
    while (reader.next(line)) {
        // A view does not own its bytes, so each line is copied before the next one is read.
        lines.append(line.toByteArray());
    }
    EXPECT_EQ(lines, expected);
    // The loop ends when no further line comes, so these checks make sure that it was the end of
    // the data and that nothing was passed over.
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.skippedLines(), 0);
}

} // namespace
} // namespace vantora
