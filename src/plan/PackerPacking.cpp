// Packing of the keyword field and the word sources of a search; the word rules are in Packer.cpp.
#include "plan/Packer.h"

#include <algorithm>
#include <vector>

#include <QHash>

#include "plan/PlanWords.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora::Packer {

namespace {

// A weight below 1 counts as 1, and so does one that is not a number (it fails the comparison).
double countedWeight(double weight) {
    return weight >= 1 ? weight : 1;
}

// Packed words may come back from a draft with their accents decomposed; tokens are composed.
QSet<QString> singularsOf(const QStringList& words) {
    QSet<QString> singulars;
    singulars.reserve(words.size());
    for (const QString& word : words) {
        singulars.insert(singular(TextForms::nfc(word)));
    }
    return singulars;
}

// The forms of packed words, composed as singularsOf composes them.
QSet<int> formsOf(const QStringList& packed, PlanWords& words) {
    QSet<int> forms;
    for (const QString& word : packed) {
        forms.insert(words.formOf(singular(TextForms::nfc(word))));
    }
    return forms;
}

void appendOnce(QStringList& list, const QString& word) {
    if (!list.contains(word)) {
        list.append(word);
    }
}

// The singular forms of the title's and subtitle's words, stop words included.
QSet<int> listedForms(const QString& title, const QString& subtitle, PlanWords& words) {
    return words.forms(title) + words.forms(subtitle);
}

// Whether every word of the search that is not a stop word has its singular form among the
// used or listed ones; `contentWords` tells how many such words there were.
bool isCovered(const QString& search, const QSet<int>& used, const QSet<int>& listed,
               qsizetype& contentWords, PlanWords& words) {
    contentWords = 0;
    bool covered = true;
    for (const PlanWord& word : words.of(search)) {
        if (word.isStop) {
            continue;
        }
        ++contentWords;
        covered = covered && (used.contains(word.form) || listed.contains(word.form));
    }
    return covered;
}

// The keyword field as it is packed, words joined by commas, with its length in characters kept
// as it grows. Counting the whole field again for every word tried costs a pass over up to a
// hundred characters per candidate, and a big run offers thousands of candidates. Appending
// changes character boundaries only around the join, and a comma ends any run of regional
// indicators or emoji joiners before it, so the length after a join is the length before, less
// the last word with the comma before it, plus that tail with the comma and the new word.
class PackedField {
public:
    explicit PackedField(const QString& field)
        : m_field(field)
        , m_length(TextForms::graphemeCount(field))
        , m_tail(std::max<qsizetype>(0, field.lastIndexOf(u','))) {}

    const QString& text() const { return m_field; }

    // Appends the word when the field then stays within limit; false, changing nothing, when not.
    bool tryAppend(const QString& word, qsizetype limit) {
        if (m_field.isEmpty()) {
            const qsizetype length = TextForms::graphemeCount(word);
            if (length > limit) {
                return false;
            }
            m_field = word;
            m_length = length;
            return true;
        }
        const QStringView tail = QStringView(m_field).mid(m_tail);
        QString joined;
        joined.reserve(tail.size() + 1 + word.size());
        joined.append(tail).append(u',').append(word);
        const qsizetype length = m_length - Graphemes::count(tail) + Graphemes::count(joined);
        if (length > limit) {
            return false;
        }
        m_tail = m_field.size();
        m_field += u',' + word;
        m_length = length;
        return true;
    }

private:
    QString m_field;
    qsizetype m_length;
    // Where the last word starts, with the comma before it when there is one.
    qsizetype m_tail;
};

// Weights summed per exact word, remembering the order in which words were first scored.
class WordScores {
public:
    void add(const PlanWord& word, double weight) {
        const auto found = m_index.constFind(word.id);
        if (found != m_index.cend()) {
            m_scores[*found].second += weight;
            return;
        }
        m_index.insert(word.id, m_scores.size());
        m_scores.emplace_back(word, weight);
    }

    // Highest score first; equal scores keep the order in which the words were first scored.
    QList<PlanWord> ranked() const {
        std::vector<std::pair<PlanWord, double>> sorted = m_scores;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        QList<PlanWord> words;
        words.reserve(qsizetype(sorted.size()));
        for (const auto& entry : sorted) {
            words.append(entry.first);
        }
        return words;
    }

private:
    QHash<int, size_t> m_index;
    std::vector<std::pair<PlanWord, double>> m_scores;
};

} // namespace

Result pack(const QList<WeightedSearch>& searches, const QString& title, const QString& subtitle,
            qsizetype limit) {
    PlanWords words;
    return pack(searches, title, subtitle, limit, words);
}

Result pack(const QList<WeightedSearch>& searches, const QString& title, const QString& subtitle,
            qsizetype limit, PlanWords& words) {
    Result result;
    const QSet<int> listed = listedForms(title, subtitle, words);
    WordScores scores;
    for (const WeightedSearch& search : searches) {
        const double weight = countedWeight(search.weight);
        for (const PlanWord& word : words.of(search.text)) {
            if (word.isStop) {
                appendOnce(result.droppedStopwords, word.text);
            } else if (listed.contains(word.form)) {
                appendOnce(result.droppedInTitle, word.text);
            } else {
                scores.add(word, weight);
            }
        }
    }

    QSet<int> used;
    PackedField field(QString{});
    for (const PlanWord& word : scores.ranked()) {
        if (used.contains(word.form)) {
            result.droppedDuplicates.append(word.text);
            continue;
        }
        // A word that does not fit reserves nothing; later, shorter words are still tried.
        if (!field.tryAppend(word.text, limit)) {
            result.droppedNoRoom.append(word.text);
            continue;
        }
        result.words.append(word.text);
        used.insert(word.form);
    }
    result.field = field.text();

    for (const WeightedSearch& search : searches) {
        qsizetype contentWords = 0;
        if (isCovered(search.text, used, listed, contentWords, words)) {
            result.covered.append(search.text);
        } else {
            result.uncovered.append(search.text);
        }
    }
    return result;
}

Result packAndFill(const Result& result, const QList<WeightedSearch>& fillSearches,
                   const QString& liveField, const QString& title, const QString& subtitle,
                   qsizetype limit) {
    PlanWords words;
    return packAndFill(result, fillSearches, liveField, title, subtitle, limit, words);
}

Result packAndFill(const Result& result, const QList<WeightedSearch>& fillSearches,
                   const QString& liveField, const QString& title, const QString& subtitle,
                   qsizetype limit, PlanWords& words) {
    const QSet<int> listed = listedForms(title, subtitle, words);
    const QSet<int> packed = formsOf(result.words, words);
    WordScores scores;
    for (const WeightedSearch& search : fillSearches) {
        const double weight = countedWeight(search.weight);
        for (const PlanWord& word : words.of(search.text)) {
            if (!word.isStop && !listed.contains(word.form) && !packed.contains(word.form)) {
                scores.add(word, weight);
            }
        }
    }

    // The live field's words come first, whatever the fill searches weigh.
    QList<PlanWord> candidates;
    for (const PlanWord& word : words.of(liveField)) {
        if (!word.isStop && !listed.contains(word.form)) {
            candidates.append(word);
        }
    }
    candidates += scores.ranked();

    Result filled = result;
    filled.filledCovers.clear();
    QSet<int> used = packed;
    PackedField field(filled.field);
    for (const PlanWord& word : candidates) {
        if (used.contains(word.form) || !field.tryAppend(word.text, limit)) {
            continue;
        }
        filled.words.append(word.text);
        filled.filled.append(word.text);
        used.insert(word.form);
    }
    filled.field = field.text();

    for (const WeightedSearch& search : fillSearches) {
        qsizetype contentWords = 0;
        if (isCovered(search.text, used, listed, contentWords, words) && contentWords > 0) {
            filled.filledCovers.append(search.text);
        }
    }
    return filled;
}

QList<std::pair<QString, WordSource>> wordSource(const QString& search, const Result& result,
                                                 const QString& title, const QString& subtitle) {
    const QSet<QString> inTitle = singularForms(title);
    const QSet<QString> inSubtitle = singularForms(subtitle);
    const QSet<QString> inField = singularsOf(result.words);
    QList<std::pair<QString, WordSource>> sources;
    for (const QString& word : tokenize(search)) {
        const QString form = singular(word);
        WordSource source = WordSource::missing;
        if (isStopWord(word)) {
            source = WordSource::ignored;
        } else if (inTitle.contains(form)) {
            source = WordSource::title;
        } else if (inSubtitle.contains(form)) {
            source = WordSource::subtitle;
        } else if (inField.contains(form)) {
            source = WordSource::keywordField;
        }
        sources.append({word, source});
    }
    return sources;
}

} // namespace vantora::Packer
