/*
 * Checks the CSV text made from keyword rows: the header, the number formats, the quoting and the
 * guard on cells that a spreadsheet would take for formulas. row() fills in fixed values, so a
 * test varies only what it is about. Exact comparisons pin the format down, and the last test has
 * Python's csv module parse the text to show that it reads back.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include "publish/KeywordCSV.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The fixed kind contains a comma, so its cell needs quotes in any row that keeps it. The
// confidence of 0.875 shows rounding to two decimals, as 0.88.
KeywordRow row(const char* text, double composite, std::optional<double> serpFit, bool selected) {
    KeywordRow made;
    made.text = q(text);
    made.source = q("Your listing");
    made.intent = 0.5;
    made.serpFit = serpFit;
    made.realism = 1;
    made.kind = q("generic,category");
    made.kindConfidence = 0.875;
    made.composite = composite;
    made.placement = q("Title");
    made.selected = selected;
    return made;
}

// The header ends with its line break, so the expected rows can be appended to it directly.
const QString header = q(
    "keyword,score,intent,serp_fit,realism,kind,kind_confidence,placement,selected,source,judge\n");

TEST(KeywordCSVTest, NoRowsGiveTheHeaderAlone) {
    EXPECT_EQ(keywordCSV({}, q("gpt")), header);
}

TEST(KeywordCSVTest, WritesFixedPointNumbersAndQuotesTextsThatNeedIt) {
    const QString text =
        keywordCSV({row("focus timer", 72, 0.25, true), row("red, blue", 60.04, {}, false),
                    row("say \"hi\"\nnow", 0.05, 1, false), row("tab\there\r", 99.95, {}, true)},
                   q("judge \"one\""));
    // Scores are rounded to one decimal: 60.04 gives 60.0, 0.05 gives 0.1 and 99.95 gives 100.0. A
    // missing serp_fit leaves an empty cell, not a zero. Quotes inside a quoted cell are doubled,
    // and a line break stays in the cell as it is.
    EXPECT_EQ(text, header + q("focus timer,72.0,0.500,0.250,1.00,\"generic,category\",0.88,Title,"
                               "yes,Your listing,\"judge \"\"one\"\"\"\n"
                               "\"red, blue\",60.0,0.500,,1.00,\"generic,category\",0.88,Title,no,"
                               "Your listing,\"judge \"\"one\"\"\"\n"
                               "\"say \"\"hi\"\"\nnow\",0.1,0.500,1.000,1.00,\"generic,category\","
                               "0.88,Title,no,Your listing,\"judge \"\"one\"\"\"\n"
                               "\"tab\there\r\",100.0,0.500,,1.00,\"generic,category\",0.88,Title,"
                               "yes,Your listing,\"judge \"\"one\"\"\"\n"));
}

TEST(KeywordCSVTest, HugeNumbersAreWrittenInFull) {
    KeywordRow huge = row("big", 1e60, 1e300, false);
    huge.intent = -0.5;
    const QStringList lines = keywordCSV({huge}, q("gpt")).split(u'\n');
    // The header, the one row and the empty piece after the last line break make three.
    ASSERT_EQ(lines.size(), 3);
    char expected[400];
    // 1e300 alone takes more than 300 characters when written out, and the buffer of 400 still
    // holds the whole start of the row.
    std::snprintf(expected, sizeof expected, "big,%.1f,-0.500,%.3f,1.00,", 1e60, 1e300);
    EXPECT_TRUE(lines[1].startsWith(QString::fromLatin1(expected))) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains(QChar(0)));
}

// What a spreadsheet would run as a formula is shown as text; our own numbers stay as they are.
TEST(KeywordCSVTest, CellsFromOutsideNeverStartAFormula) {
    // The apostrophe is put in first and quoting follows, so "=a,b" becomes '=a,b inside quotes. A
    // leading tab is guarded but needs no quotes, while a carriage return needs both. An equals
    // sign further in, or after a space, is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"=1+2", "'=1+2"},
        {"+cmd", "'+cmd"},
        {"-free", "'-free"},
        {"@sum", "'@sum"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a=b", "a=b"},
        {" =b", " =b"},
        {"=a,b", "\"'=a,b\""},
    };
    for (const auto& [cell, written] : cases) {
        KeywordRow outside = row(cell, 1, {}, false);
        // The same cell goes into each column that takes outside text, the judge included, so none
        // of them can miss the guard.
        outside.kind = q(cell);
        outside.placement = q(cell);
        outside.source = q(cell);
        // Everything after the first line break is kept, so the row's own final line break is part
        // of the comparison.
        const QString line = keywordCSV({outside}, q(cell)).section(u'\n', 1, -1);
        const QString w = q(written);
        EXPECT_EQ(line, QStringList({w, q("1.0"), q("0.500"), QString(), q("1.00"), w, q("0.88"),
                                     w, q("no"), w, w})
                                .join(u',') +
                            u'\n')
            << cell;
    }
}

// Python's csv module reads the text back into exactly the cells that were meant.
TEST(KeywordCSVTest, AStandardReaderGetsEveryCellBack) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // The line breaks come in all three forms, as a reader may treat each of them differently. The
    // last text checks that characters beyond ASCII survive as UTF-8.
    const char* texts[] = {"plain", "cr\ralone", "lf\nalone", "crlf\r\nboth", "a,b", "say \"hi\"",
                           "=2+3", "-x", "  spaced  ", "फोटो 📸"};
    QList<KeywordRow> rows;
    for (const char* text : texts) {
        KeywordRow made = row(text, 50, {}, true);
        made.kind = q(text);
        rows.append(made);
    }
    QProcess reader;
    // The script reads raw bytes and turns off newline translation, so "\r\n" inside a cell
    // arrives unchanged. JSON then carries the cells back without any CSV rules of its own.
    reader.start(python,
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, io, json, sys\n"
                                 "text = sys.stdin.buffer.read().decode('utf-8')\n"
                                 "rows = list(csv.reader(io.StringIO(text, newline='')))\n"
                                 "sys.stdout.write(json.dumps(rows))\n")});
    ASSERT_TRUE(reader.waitForStarted());
    reader.write(keywordCSV(rows, q("judge")).toUtf8());
    // The script reads until its input ends, so without this it would never finish.
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished());
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();

    ASSERT_EQ(read.size(), rows.size() + 1);
    EXPECT_EQ(read[0].toVariant().toStringList().join(u','), header.trimmed());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QStringList cells = read[index + 1].toVariant().toStringList();
        // The count has to hold before the fixed positions up to 10 are read.
        ASSERT_EQ(cells.size(), 11) << texts[index];
        const QString text = q(texts[index]);
        // The apostrophe is part of the cell's text, so a plain CSV reader gets it back as well.
        const QString shown = text.startsWith(u'=') || text.startsWith(u'-') ? u'\'' + text : text;
        EXPECT_EQ(cells[0], shown) << texts[index];
        EXPECT_EQ(cells[1], q("50.0"));
        EXPECT_EQ(cells[5], shown) << texts[index];
        EXPECT_EQ(cells[10], q("judge"));
    }
}

} // namespace
} // namespace vantora
