/*
 * Sorts the words of a live keyword field by what they add beside the title, subtitle and a
 * planned field. The constructor does all the work: it trims and tokenises the field, puts each
 * token in one group, prices the waste, then compares the rest with the plan. Apart from the stop
 * word test, words are compared by Packer::singular() form, so a plural matches its singular.
 */
#include "plan/LiveFieldReview.h"

#include <algorithm>

#include <QSet>

#include "platform/TextForms.h"

namespace vantora {

namespace {

QSet<QString> singularsOf(const QStringList& words) {
    QSet<QString> forms;
    for (const QString& word : words) {
        forms.insert(Packer::singular(word));
    }
    return forms;
}

// A space counts when it touches a comma or another space before it, or a comma after it; the
// field's ends count as commas.
qint64 superfluousSpaces(const QString& field) {
    qint64 count = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u' ') {
            continue;
        }
        const QChar before = i > 0 ? field[i - 1] : QChar(u',');
        const QChar after = i + 1 < field.size() ? field[i + 1] : QChar(u',');
        // In "a  b ,c" the second space counts for the space before it and the third for the comma
        // after it, which gives 2.
        if (before == u',' || before == u' ' || after == u',') {
            ++count;
        }
    }
    return count;
}

qint64 costOf(const QStringList& words) {
    qint64 cost = 0;
    for (const QString& word : words) {
        cost += TextForms::graphemeCount(word) + 1;
    }
    return cost;
}

} // namespace

LiveFieldReview::LiveFieldReview(const QString& live, const Packer::Result& planned,
                                 const QString& title, const QString& subtitle)
    : field(TextForms::trimWhitespaceAndNewlines(live)) {
    const QSet<QString> indexed = singularsOf(Packer::tokenize(title) + Packer::tokenize(subtitle));
    words = Packer::tokenize(field);
    QSet<QString> seen;
    QStringList remaining;
    for (const QString& word : words) {
        const QString form = Packer::singular(word);
        // The first test that holds wins: a stop word that is also in the title is filler only, so
        // no token is priced twice.
        if (Packer::isStopWord(word)) {
            filler.append(word);
        } else if (indexed.contains(form)) {
            inTitle.append(word);
        } else if (seen.contains(form)) {
            repeated.append(word);
        } else {
            remaining.append(word);
        }
        seen.insert(form);
    }
    spaceChars = superfluousSpaces(field);
    // Each wasted word is priced with one comma, though the last word has none: a field of just
    // "free" costs 5 and is capped at its length of 4.
    wastedChars = std::min<qint64>(costOf(inTitle) + costOf(repeated) + costOf(filler) + spaceChars,
                                   TextForms::graphemeCount(field));
    const QSet<QString> plannedForms = singularsOf(planned.words);
    for (const QString& word : remaining) {
        (plannedForms.contains(Packer::singular(word)) ? kept : toDrop).append(word);
    }
    // Built from all live words, wasted ones included, so a planned word that is live only as a
    // repeat is not listed as an addition.
    const QSet<QString> liveForms = singularsOf(words);
    for (const QString& word : planned.words) {
        if (!liveForms.contains(Packer::singular(word))) {
            toAdd.append(word);
        }
    }
}

} // namespace vantora
