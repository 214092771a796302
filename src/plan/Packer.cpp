/*
 * Splits text into words and reduces them to forms that can be compared. tokenize() is the base:
 * contentWords() removes stop words from its result, and singularForms() turns its result into a
 * set of singulars. singular() works by spelling alone, with no dictionary, so its results serve
 * as keys for matching.
 */
#include "plan/Packer.h"

#include "plan/WordScan.h"
#include "platform/TextForms.h"

namespace vantora::Packer {

QStringList tokenize(const QString& text) {
    QStringList words;
    for (const WordScan::Run& run : WordScan::runs(text)) {
        if (!run.allNumbers) {
            words.append(run.text);
        }
    }
    return words;
}

QString singular(const QString& word) {
    using WordScan::endsWithCharacters;
    // The minimum of 5 characters keeps short words out of the "es" rules: "ties" has 4 and
    // becomes "tie" through the plain "s" rule below, while "stories" becomes "story".
    if (endsWithCharacters(word, u"es") && TextForms::graphemeCount(word) >= 5) {
        if (endsWithCharacters(word, u"ies")) {
            return word.chopped(3) + u'y';
        }
        const QString stem = word.chopped(2);
        // Only after these endings is "es" dropped whole, as in "boxes" to "box". "notes" leaves
        // the stem "not", which matches none, so it falls through and loses just the "s", giving
        // "note".
        for (const char16_t* ending : {u"s", u"x", u"z", u"ch", u"sh"}) {
            if (endsWithCharacters(stem, ending)) {
                return stem;
            }
        }
    }
    // "glass" is kept whole by the "ss" test and "bus" by the minimum of 4 characters.
    if (endsWithCharacters(word, u"s") && !word.endsWith(u"ss") &&
        TextForms::graphemeCount(word) >= 4) {
        return word.chopped(1);
    }
    return word;
}

const QSet<QString>& stopWords() {
    // The set is filled once, on first use, and shared by later calls.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word :
             {"a",     "an",    "the",   "for",   "and",  "or",    "of",         "to",     "in",
              "on",    "with",  "my",    "your",  "app",  "apps",  "free",       "best",   "new",
              "you",   "yours", "our",   "we",    "it",   "its",   "this",       "that",   "these",
              "those", "is",    "are",   "be",    "at",   "by",    "from",       "what",   "how",
              "who",   "when",  "where", "which", "will", "can",   "de",         "do",     "da",
              "dos",   "das",   "para",  "e",     "o",    "os",    "as",         "um",     "uma",
              "com",   "em",    "no",    "na",    "meu",  "minha", "aplicativo", "gratis", "el",
              "la",    "los",   "las",   "y",     "un",   "una",   "con",        "por",    "en",
              "mi",    "tu",    "mejor"}) {
            set.insert(QString::fromLatin1(word));
        }
        return set;
    }();
    return words;
}

bool isStopWord(const QString& word) {
    // Either match is enough: the word as given, or its folded form, for which the list must hold
    // the folded spelling.
    return stopWords().contains(word) || stopWords().contains(TextForms::fold(word));
}

QStringList contentWords(const QString& text) {
    QStringList words = tokenize(text);
    // Removal keeps the remaining words in order, repeats included.
    words.removeIf([](const QString& word) { return isStopWord(word); });
    return words;
}

QSet<QString> singularForms(const QString& text) {
    QSet<QString> forms;
    // Stop words stay in, unlike in contentWords(), and twins merge: "photo photos" gives the
    // single form "photo".
    for (const QString& word : tokenize(text)) {
        forms.insert(singular(word));
    }
    return forms;
}

} // namespace vantora::Packer
