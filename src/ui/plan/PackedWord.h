#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora {

// One word of a packed keyword field and where it comes from. Identified by its text.
struct PackedWord {
    enum class Source { ticked, fill };

    QString text;
    Source source = Source::ticked;

    // The ticked words, then the fill words, each in order.
    static QList<PackedWord> list(const QStringList& ticked, const QStringList& fill);

    bool operator==(const PackedWord& other) const = default;
};

// The measures of a packed field against its limit, in characters.
struct PackedFieldMeasure {
    // The words' characters plus one comma between each two.
    qsizetype used = 0;
    bool over = false;
    bool nearlyFull = false;
    // Words whose running end passes the limit.
    QSet<QString> overflowing;

    static PackedFieldMeasure of(const QList<PackedWord>& words, qsizetype limit);
};

// The width of each word's share of a meter `width` wide: its characters and comma over the
// limit, less the 2-pixel gap, never below 2. A limit of zero or less gives every word 2.
QList<double> meterSegmentWidths(const QList<PackedWord>& words, qsizetype limit, double width);

} // namespace vantora
