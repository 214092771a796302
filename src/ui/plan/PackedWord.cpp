/*
 * Turns the ticked and fill words of a keyword field into one ordered list, then measures that
 * list against a character limit and as segments of a meter. Both measures count graphemes and one
 * comma between neighbours, so they agree on the total.
 */
#include "ui/plan/PackedWord.h"

#include <algorithm>

#include "platform/TextForms.h"

namespace vantora {

QList<PackedWord> PackedWord::list(const QStringList& ticked, const QStringList& fill) {
    QList<PackedWord> words;
    for (const QString& text : ticked) {
        words.append({text, Source::ticked});
    }
    for (const QString& text : fill) {
        words.append({text, Source::fill});
    }
    return words;
}

PackedFieldMeasure PackedFieldMeasure::of(const QList<PackedWord>& words, qsizetype limit) {
    PackedFieldMeasure measure;
    for (qsizetype index = 0; index < words.size(); ++index) {
        // The comma is charged to the later word. With a limit of 9, "alpha" ends at 5 and "beta"
        // at 5 + 1 + 4 = 10, so only "beta" overflows.
        measure.used += TextForms::graphemeCount(words[index].text) + (index > 0 ? 1 : 0);
        if (measure.used > limit) {
            measure.overflowing.insert(words[index].text);
        }
    }
    measure.over = measure.used > limit;
    measure.nearlyFull = double(limit) * 0.9 <= double(measure.used);
    return measure;
}

QList<double> meterSegmentWidths(const QList<PackedWord>& words, qsizetype limit, double width) {
    QList<double> widths;
    for (qsizetype index = 0; index < words.size(); ++index) {
        if (limit <= 0) {
            widths.append(2);
            continue;
        }
        // Here the comma belongs to the word before it. Nine characters and a comma on a 200-wide
        // meter with limit 100 give 200 * 10 / 100 - 2 = 18.
        const qsizetype characters =
            TextForms::graphemeCount(words[index].text) + (index + 1 < words.size() ? 1 : 0);
        widths.append(std::max(width * double(characters) / double(limit) - 2, 2.0));
    }
    return widths;
}

} // namespace vantora
