/*
 * Checks that the memo packs a keyword field once and hands back the same result until a tick, a
 * score, the title or the subtitle changes. The one test asks repeatedly over the same rows,
 * compares the answer with a direct call to the packer, then changes one input at a time and
 * watches the memo's pack counter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plan/KeywordRow.h"
#include "plan/Packer.h"
#include "ui/keywords/KeywordFieldMemo.h"

namespace vantora {
namespace {

QList<KeywordRow> keywordFieldMemoRows(int count) {
    QList<KeywordRow> rows;
    for (int index = 0; index < count; ++index) {
        KeywordRow row;
        row.text = QStringLiteral("sleep sound %1").arg(index);
        // Scores fall evenly from 1.0, so of 3000 rows the one at index 1500 gets 0.5. Dividing by
        // a double keeps the fraction.
        row.composite = 1.0 - index / double(count);
        row.selected = index % 3 != 0;
        rows.append(row);
    }
    return rows;
}

// The inspector shows one search at a time against the run's keyword field: the field is packed
// once for a run of thousands and again only when what it packs changes.
TEST(KeywordFieldMemoTest, PacksOnceUntilWhatItPacksChanges) {
    KeywordFieldMemo memo;
    QList<KeywordRow> rows = keywordFieldMemoRows(3000);
    const Packer::Result first = memo.of(rows, QStringLiteral("Lumen"), QStringLiteral("Rain"));
    for (int shown = 0; shown < 20; ++shown) {
        EXPECT_EQ(memo.of(rows, QStringLiteral("Lumen"), QStringLiteral("Rain")), first);
    }
    EXPECT_EQ(memo.packs(), 1);
    QList<Packer::WeightedSearch> ticked;
    for (const KeywordRow& row : rows) {
        if (row.selected) {
            ticked.append({row.text, row.composite});
        }
    }
    EXPECT_EQ(first, Packer::pack(ticked, QStringLiteral("Lumen"), QStringLiteral("Rain"), 100));

    const struct {
        const char* change;
        std::function<void(QList<KeywordRow>&, QString&, QString&)> apply;
    } changes[] = {
        {"a tick", [](QList<KeywordRow>& r, QString&, QString&) { r[0].selected = !r[0].selected; }},
        {"a score", [](QList<KeywordRow>& r, QString&, QString&) { r[1].composite = 0.01; }},
        {"the title", [](QList<KeywordRow>&, QString& t, QString&) { t = QStringLiteral("Lumen Sleep"); }},
        {"the subtitle", [](QList<KeywordRow>&, QString&, QString& s) { s = QStringLiteral("Rain sounds"); }},
    };
    QString title = QStringLiteral("Lumen");
    QString subtitle = QStringLiteral("Rain");
    int packs = memo.packs();
    // The changes pile up on the same rows and texts, so each call differs from the one before by
    // one input. Row 1 starts ticked, so its new score is among those packed.
    for (const auto& change : changes) {
        change.apply(rows, title, subtitle);
        memo.of(rows, title, subtitle);
        EXPECT_EQ(memo.packs(), ++packs) << change.change;
    }
}

} // namespace
} // namespace vantora
