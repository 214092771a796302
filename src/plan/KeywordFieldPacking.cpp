// Packing of the keyword field and the word sources of a search; the word rules are in Packer.cpp.
#include "plan/Packer.h"

#include <algorithm>
#include <vector>

#include <QHash>

#include "platform/TextForms.h"

namespace vantora::Packer {

namespace {

// A weight below 1 counts as 1, and so does one that is not a number (it fails the comparison).
double countedWeight(double weight) {
    return weight >= 1 ? weight : 1;
}

// A packed result may come back from a draft with its accents decomposed; tokens are composed.
QSet<QString> singularsOf(const QStringList& words) {
    QSet<QString> singulars;
    singulars.reserve(words.size());
    for (const QString& word : words)
        singulars.insert(singular(TextForms::nfc(word)));
    return singulars;
}

void appendOnce(QStringList& list, const QString& word) {
    if (!list.contains(word))
        list.append(word);
}

// The singular forms of the title's and subtitle's words, stop words included.
QSet<QString> listedSingulars(const QString& title, const QString& subtitle) {
    return singularForms(title) + singularForms(subtitle);
}

// Whether every word of the search that is not a stop word has its singular form in `known`;
// `contentWords` tells how many such words there were.
bool isCovered(const QString& search, const QSet<QString>& known, qsizetype& contentWords) {
    contentWords = 0;
    bool covered = true;
    for (const QString& word : tokenize(search)) {
        if (isStopWord(word))
            continue;
        ++contentWords;
        covered = covered && known.contains(singular(word));
    }
    return covered;
}

// Weights summed per exact word, remembering the order in which words were first scored.
class WordScores {
public:
    void add(const QString& word, double weight) {
        const auto found = m_index.constFind(word);
        if (found != m_index.cend()) {
            m_scores[*found].second += weight;
            return;
        }
        m_index.insert(word, m_scores.size());
        m_scores.emplace_back(word, weight);
    }

    // Highest score first; equal scores keep the order in which the words were first scored.
    QStringList ranked() const {
        std::vector<std::pair<QString, double>> sorted = m_scores;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList words;
        words.reserve(qsizetype(sorted.size()));
        for (const auto& entry : sorted)
            words.append(entry.first);
        return words;
    }

private:
    QHash<QString, size_t> m_index;
    std::vector<std::pair<QString, double>> m_scores;
};

} // namespace

Result pack(const QList<WeightedSearch>& searches, const QString& title, const QString& subtitle,
            qsizetype limit) {
    Result result;
    const QSet<QString> listed = listedSingulars(title, subtitle);
    WordScores scores;
    for (const WeightedSearch& search : searches) {
        const double weight = countedWeight(search.weight);
        for (const QString& word : tokenize(search.text)) {
            if (isStopWord(word))
                appendOnce(result.droppedStopwords, word);
            else if (listed.contains(singular(word)))
                appendOnce(result.droppedInTitle, word);
            else
                scores.add(word, weight);
        }
    }

    QSet<QString> used;
    for (const QString& word : scores.ranked()) {
        const QString form = singular(word);
        if (used.contains(form)) {
            result.droppedDuplicates.append(word);
            continue;
        }
        // A word that does not fit reserves nothing; later, shorter words are still tried.
        if (TextForms::graphemeCount((result.words + QStringList{word}).join(u',')) > limit) {
            result.droppedNoRoom.append(word);
            continue;
        }
        result.words.append(word);
        used.insert(form);
    }
    result.field = result.words.join(u',');

    const QSet<QString> known = used + listed;
    for (const WeightedSearch& search : searches) {
        qsizetype contentWords = 0;
        if (isCovered(search.text, known, contentWords))
            result.covered.append(search.text);
        else
            result.uncovered.append(search.text);
    }
    return result;
}

Result packAndFill(const Result& result, const QList<WeightedSearch>& fillSearches,
                   const QString& liveField, const QString& title, const QString& subtitle,
                   qsizetype limit) {
    const QSet<QString> listed = listedSingulars(title, subtitle);
    const QSet<QString> packed = singularsOf(result.words);
    WordScores scores;
    for (const WeightedSearch& search : fillSearches) {
        const double weight = countedWeight(search.weight);
        for (const QString& word : tokenize(search.text)) {
            const QString form = singular(word);
            if (!isStopWord(word) && !listed.contains(form) && !packed.contains(form))
                scores.add(word, weight);
        }
    }

    // The live field's words come first, whatever the fill searches weigh.
    QStringList candidates;
    for (const QString& word : tokenize(liveField)) {
        if (!isStopWord(word) && !listed.contains(singular(word)))
            candidates.append(word);
    }
    candidates += scores.ranked();

    Result filled = result;
    filled.filledCovers.clear();
    QSet<QString> used = packed;
    for (const QString& word : candidates) {
        const QString form = singular(word);
        if (used.contains(form))
            continue;
        const QString field = filled.field.isEmpty() ? word : filled.field + u',' + word;
        if (TextForms::graphemeCount(field) > limit)
            continue;
        filled.field = field;
        filled.words.append(word);
        filled.filled.append(word);
        used.insert(form);
    }

    const QSet<QString> known = used + listed;
    for (const WeightedSearch& search : fillSearches) {
        qsizetype contentWords = 0;
        if (isCovered(search.text, known, contentWords) && contentWords > 0)
            filled.filledCovers.append(search.text);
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
        if (isStopWord(word))
            source = WordSource::ignored;
        else if (inTitle.contains(form))
            source = WordSource::title;
        else if (inSubtitle.contains(form))
            source = WordSource::subtitle;
        else if (inField.contains(form))
            source = WordSource::keywordField;
        sources.append({word, source});
    }
    return sources;
}

} // namespace vantora::Packer
