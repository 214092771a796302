/*
 * Writes keyword CSV documents to a temporary folder and reads them back, pinning the exact bytes
 * on disk, the message a failed write returns and how unreadable or absent files come back as
 * text.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "model/AnalysisRun.h"
#include "platform/FileWriting.h"
#include "support/ui/PlanRunFixture.h"
#include "publish/CSVDocument.h"

namespace vantora {
namespace {

class CSVDocumentTest : public ::testing::Test, public test::PlanRunFixture {};

TEST_F(CSVDocumentTest, TheFileHoldsTheTextsUtf8BytesAndNothingElse) {
    const auto run = addRun(QStringLiteral("DE"), {judged(QStringLiteral("größe, „tracker“"), 0.9,
                                                          QStringLiteral("generic_category"))});
    const CSVDocument document = CSVDocument::ofRun(*run);
    const QString path = folder.filePath(QStringLiteral("keywords.csv"));
    ASSERT_FALSE(document.write(path).has_value());
    const QByteArray bytes = readWholeFile(path).value_or(QByteArray());
    EXPECT_EQ(bytes, document.text.toUtf8());
    // The comparison above would still pass if the text itself began with a byte-order mark, so
    // its absence is checked separately.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The comma inside the search forces the quotes around the field; without them it would split
    // into two columns.
    EXPECT_TRUE(document.text.contains(QStringLiteral("\"größe, „tracker“\"")));
    EXPECT_EQ(CSVDocument::read(path).text, document.text);
}

TEST_F(CSVDocumentTest, AFullDiskGivesTheSystemsWordsAndLeavesNoFile) {
    const QString path = folder.filePath(QStringLiteral("keywords.csv"));
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // write() runs.
    const FullDiskForTesting full(folder.path());
    EXPECT_EQ(CSVDocument{QStringLiteral("keyword\n")}.write(path),
              QStringLiteral("No space left on device."));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CSVDocumentTest, ReadingBrokenBytesGivesReplacementCharactersNotAnError) {
    const QString path = folder.filePath(QStringLiteral("broken.csv"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("ok,\xFF\xFE,done\n")));
    // 0xFF and 0xFE can't occur in UTF-8, so both turn into U+FFFD while the text around them
    // survives.
    EXPECT_EQ(CSVDocument::read(path).text, QStringLiteral("ok,\uFFFD\uFFFD,done\n"));
    EXPECT_TRUE(CSVDocument::read(folder.filePath(QStringLiteral("missing.csv"))).text.isEmpty());
}

} // namespace
} // namespace vantora
