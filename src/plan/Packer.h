#pragma once

#include <utility>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora {

class PlanWords;

// The words of a listing's title, subtitle and keyword field, and the packing of the keyword
// field. Everything that builds, checks or explains those fields uses these words; the analysis
// side's TextRules never mix with them. Two words are the same word when their singular forms
// are equal. Pure functions, safe from any thread.
namespace Packer {

// Lower-case runs of letters, numbers and "_", in text order, duplicates kept; runs made only of
// numbers ("2024") are dropped, mixed ones ("mp3") kept.
QStringList tokenize(const QString& text);

// The singular form of a word, case untouched: "stories" -> "story", "boxes" -> "box",
// "apps" -> "app", "glass" unchanged.
QString singular(const QString& word);

// Words never worth a place in the keyword field (plain ASCII, lower case).
const QSet<QString>& stopWords();

// Whether the word, or the word with diacritics removed and lower-cased, is a stop word.
bool isStopWord(const QString& word);

// The tokens of the text that are not stop words, in order, duplicates kept.
QStringList contentWords(const QString& text);

// The singular forms of all tokens of the text, stop words included.
QSet<QString> singularForms(const QString& text);

// A search with its weight; a weight below 1 or not a number counts as 1.
struct WeightedSearch {
    QString text;
    double weight = 1;

    bool operator==(const WeightedSearch&) const = default;
};

// One packing of the keyword field, with what was left out and why.
struct Result {
    QString field;                 // the packed words joined by "," with no spaces
    QStringList words;             // the packed words, in field order
    QStringList droppedInTitle;    // already in the title or subtitle; once each, first met first
    QStringList droppedStopwords;  // stop words met in the searches; once each, first met first
    QStringList droppedDuplicates; // a packed word has the same singular form; ranked order
    QStringList droppedNoRoom;     // did not fit within the limit; ranked order
    QStringList covered;   // searches the title, subtitle and field cover completely; input order
    QStringList uncovered; // the other searches; input order
    QStringList filled;    // words the fill pass appended, in the order added
    QStringList filledCovers; // fill searches the listing covers completely after the fill pass

    bool operator==(const Result&) const = default;
};

// Where a listing carries a word of a search, or why it needs no place.
enum class WordSource { title, subtitle, keywordField, ignored, missing };

// Packs the searches' words into a keyword field of at most `limit` characters, the words that
// serve the most weight first, leaving out stop words, words the title or subtitle holds and
// second forms of packed words.
Result pack(const QList<WeightedSearch>& searches, const QString& title, const QString& subtitle,
            qsizetype limit);
// The same, reading the words through a plan's memo of them.
Result pack(const QList<WeightedSearch>& searches, const QString& title, const QString& subtitle,
            qsizetype limit, PlanWords& words);

// Fills the room left in a packed field with the live field's words, then with the fill
// searches' words by weight. The first pass's dropped, covered and uncovered lists stay as they
// were.
Result packAndFill(const Result& result, const QList<WeightedSearch>& fillSearches,
                   const QString& liveField, const QString& title, const QString& subtitle,
                   qsizetype limit);
// The same, reading the words through a plan's memo of them.
Result packAndFill(const Result& result, const QList<WeightedSearch>& fillSearches,
                   const QString& liveField, const QString& title, const QString& subtitle,
                   qsizetype limit, PlanWords& words);

// For each token of the search, in order: where the listing already carries it (title first,
// then subtitle, then the packed words), `ignored` for a stop word, `missing` otherwise.
QList<std::pair<QString, WordSource>> wordSource(const QString& search, const Result& result,
                                                 const QString& title, const QString& subtitle);

} // namespace Packer

} // namespace vantora
