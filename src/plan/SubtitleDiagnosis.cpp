/*
 * Measures a subtitle in two ways with the word rules of SubtitleAdvisor and the coverage test of
 * ListingWords. diagnose() looks at one subtitle against its title and the judged rows, while
 * previewRecords() compares the searches two versions of a listing cover under the same title.
 */
#include "plan/SubtitleDiagnosis.h"

#include <QHashFunctions>

#include "plan/ListingState.h"
#include "plan/ListingWords.h"
#include "plan/Packer.h"
#include "plan/SubtitleAdvisor.h"
#include "platform/TextForms.h"

namespace vantora::SubtitleAdvisor {

namespace {

QStringList coveredSearches(const QStringList& searches, const ListingState& listing) {
    QStringList covered;
    const ListingWords words(listing);
    for (const QString& search : searches) {
        if (isFull(words.coverage(search))) {
            covered.append(search);
        }
    }
    return covered;
}

// Keeps the order and the repeats of `list`; entries match as exact, case-sensitive texts.
QStringList missingFrom(const QStringList& list, const QStringList& other) {
    QStringList missing;
    for (const QString& entry : list) {
        if (!other.contains(entry)) {
            missing.append(entry);
        }
    }
    return missing;
}

} // namespace

size_t qHash(const Diagnosis& diagnosis, size_t seed) {
    return qHashMulti(seed, diagnosis.repeatedWords, diagnosis.wastedChars, diagnosis.covers);
}

Diagnosis diagnose(const QList<KeywordRow>& rows, const QString& title, const QString& subtitle) {
    const QSet<QString> titleWords = contentWordSet(title);
    Diagnosis diagnosis;
    for (const QString& token : Packer::tokenize(subtitle)) {
        if (!Packer::isStopWord(token) && titleWords.contains(Packer::singular(token))) {
            diagnosis.repeatedWords.append(token);
            // The added 1 is the separator: a repeated "photo" costs 5 + 1 = 6.
            diagnosis.wastedChars += TextForms::graphemeCount(token) + 1;
        }
    }
    const QSet<QString> known = contentWordSet(subtitle) + titleWords;
    // candidateRows() has already removed what the title completes alone, so the rows left here
    // are owed to the subtitle.
    for (const KeywordRow& row : coveredRows(known, candidateRows(rows, titleWords))) {
        diagnosis.covers.append(row.text);
    }
    return diagnosis;
}

Preview previewRecords(const QStringList& searches, const QString& title,
                       const QString& liveSubtitle, const QString& liveKeywords,
                       const QString& newSubtitle, const QString& newKeywords) {
    const QStringList before =
        coveredSearches(searches, ListingState{title, liveSubtitle, liveKeywords, QString()});
    const QStringList after =
        coveredSearches(searches, ListingState{title, newSubtitle, newKeywords, QString()});
    // The argument order gives the direction: in `after` but not `before` is gained, the reverse
    // is lost.
    return Preview{after, missingFrom(after, before), missingFrom(before, after), before.size()};
}

} // namespace vantora::SubtitleAdvisor
