/*
 * Builds subtitle proposals by trying combinations of a few phrases. propose() takes the rows the
 * title alone does not complete, turns the best of them into phrases and feeds their combinations,
 * with and without the ending of the current subtitle, to a ProposalBuilder. The builder drops
 * words the title has, rejects text over the limit, scores the rest against the candidate rows and
 * keeps one entry per set of words. Ranking follows, then a swap that may bring the current ending
 * back. Words are matched by singular form, while the text shown keeps them as found.
 */
#include "plan/SubtitleAdvisor.h"

#include <algorithm>


#include <QHash>
#include <QHashFunctions>

#include "platform/FiniteScore.h"
#include "plan/Packer.h"
#include "plan/Placement.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora::SubtitleAdvisor {

namespace {

// More phrases would multiply the combinations without adding proposals anyone reads.
constexpr qsizetype kMaxPhrases = 8;
// A triple's third phrase comes from the first five only, which bounds the triples.
constexpr qsizetype kThirdPhraseRange = 5;
// What a word that repeats the title costs a proposal: the store indexes a word once.
constexpr double kRepeatPenalty = 25.0;

QSet<QString> singularSet(const QStringList& words) {
    QSet<QString> forms;
    for (const QString& word : words) {
        forms.insert(Packer::singular(word));
    }
    return forms;
}

// A candidate row with its content words worked out once, since every variant is scored
// against all of them.
struct PreparedRow {
    // Points into the list given to prepared(), which must stay alive and unchanged while the
    // prepared rows are in use.
    const KeywordRow* row;
    QSet<QString> words;
};

QList<PreparedRow> prepared(const QList<KeywordRow>& rows) {
    QList<PreparedRow> result;
    for (const KeywordRow& row : rows) {
        result.append(PreparedRow{&row, contentWordSet(row.text)});
    }
    return result;
}

bool isCovered(const QSet<QString>& words, const QSet<QString>& rowWords) {
    // all_of holds for an empty set, so without the first test a row with no content words would
    // count as covered.
    return !rowWords.isEmpty() &&
           std::all_of(rowWords.begin(), rowWords.end(),
                       [&words](const QString& word) { return words.contains(word); });
}

// Whether a character of the current subtitle belongs to a word when finding its tail: "&" or a
// letter, judged as the keyword-field words judge letters (Alphabetic).
bool isTailWordCharacter(QStringView cluster) {
    // The first code point decides for the whole cluster, so a letter keeps its marks. A digit
    // separates: "for 2nd graders" gives "for", "nd", "graders".
    const char32_t first = TextForms::firstCodePoint(cluster);
    return first == U'&' || TextForms::isAlphabetic(first);
}

// Because "&" counts as a word character, "notes & lists" yields "&" as a word of its own, whereas
// "r&d" stays one word and is no connector.
QStringList tailWords(const QString& subtitle) {
    // Composed like the phrases' tokens, so that a tail word and a phrase word written with
    // accents in different forms are the same word.
    const QString lowered = TextForms::nfc(subtitle.toLower());
    QStringList words;
    QString current;
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::ends(lowered)) {
        const QStringView cluster = QStringView(lowered).sliced(start, end - start);
        start = end;
        if (isTailWordCharacter(cluster)) {
            current.append(cluster);
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        words.append(current);
    }
    return words;
}

QString capitalised(const QString& word) {
    const QList<qsizetype> ends = Graphemes::ends(word);
    if (ends.isEmpty()) {
        return word;
    }
    // Cuts after the first grapheme rather than the first QChar, so a surrogate pair or a letter
    // with a combining mark is not split.
    const qsizetype firstEnd = ends.first();
    return word.first(firstEnd).toUpper() + word.sliced(firstEnd);
}

// The phrase combinations in the order they are tried: each phrase, each pair, and triples whose
// third phrase is one of the first five.
QList<QStringList> combinations(const QList<QStringList>& phrases) {
    // Eight phrases give 8 singles, 28 pairs and 50 triples, 86 lists in all, and propose() may
    // try each again with the tail.
    const qsizetype count = phrases.size();
    const qsizetype thirdEnd = std::min(count, kThirdPhraseRange);
    QList<QStringList> result;
    for (qsizetype i = 0; i < count; ++i) {
        result.append(phrases[i]);
        for (qsizetype j = i + 1; j < count; ++j) {
            const QStringList pair = mergeWords(phrases[i], phrases[j]);
            result.append(pair);
            // k starts after i, not after j, so a late j can still take an early k, as in phrases
            // 0, 6, 2. It also means 0, 1, 2 comes up again as 0, 2, 1; hold() reduces the two to
            // one entry.
            for (qsizetype k = i + 1; k < thirdEnd; ++k) {
                if (phrases[k] != phrases[j]) {
                    result.append(mergeWords(pair, phrases[k]));
                }
            }
        }
    }
    return result;
}

struct Candidate {
    Proposal proposal;
    qsizetype length = 0;
};

// Call consider() for each word list, then ranked() after the last. The title words and rows are
// held by reference, so both must outlive the builder.
class ProposalBuilder {
public:
    ProposalBuilder(const QSet<QString>& titleWords, const QList<PreparedRow>& rows,
                    qsizetype limit)
        : m_titleWords(titleWords)
        , m_rows(rows)
        , m_limit(limit) {}

    void consider(const QStringList& words) {
        QStringList filtered;
        for (const QString& word : words) {
            // Connectors pass even when the title has them. A word that still matches the title
            // after this filter is therefore a connector, and the repeat penalty below falls on
            // those alone.
            if (isConnector(word) || !m_titleWords.contains(Packer::singular(word))) {
                filtered.append(word);
            }
        }
        // Also true for an empty list, so a combination made up of title words ends here, as does
        // one left with just connectors.
        if (std::all_of(filtered.begin(), filtered.end(), isConnector)) {
            return;
        }
        Candidate candidate;
        candidate.proposal.text = displayText(filtered);
        // Measured on the finished text, since spaces count and upper-casing can change a length.
        // A text of exactly m_limit graphemes is kept.
        candidate.length = TextForms::graphemeCount(candidate.proposal.text);
        if (candidate.length > m_limit) {
            return;
        }

        const QSet<QString> key = singularSet(filtered);
        qsizetype repeats = 0;
        for (const QString& word : filtered) {
            const bool repeatsTitle = m_titleWords.contains(Packer::singular(word));
            if (repeatsTitle) {
                ++repeats;
            } else if (!isConnector(word)) {
                candidate.proposal.newWords.append(word);
            }
        }
        const QSet<QString> known = key + m_titleWords;
        double fit = 0;
        for (const PreparedRow& row : m_rows) {
            if (isCovered(known, row.words)) {
                candidate.proposal.covers.append(row.row->text);
                fit += finiteScore(row.row->composite);
            }
        }
        // Covered rows with composites 40 and 30 and one repeat give 70 - 25 = 45. A result below
        // zero is still held.
        candidate.proposal.coveredFit = fit - kRepeatPenalty * double(repeats);
        hold(key, std::move(candidate));
    }

    // Held proposals, best fit first, shorter text first among equals.
    QList<Proposal> ranked() const {
        // Sorts a copy, because m_index refers to positions in m_held. Candidates equal in fit and
        // length stay in the order their word sets were first held.
        QList<Candidate> sorted = m_held;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
            if (a.proposal.coveredFit != b.proposal.coveredFit) {
                return a.proposal.coveredFit > b.proposal.coveredFit;
            }
            return a.length < b.length;
        });
        QList<Proposal> proposals;
        for (const Candidate& candidate : sorted) {
            proposals.append(candidate.proposal);
        }
        return proposals;
    }

private:
    // Candidates with the same words in any order are one proposal: a better fit or a strictly
    // shorter text takes the place of the one held.
    void hold(const QSet<QString>& key, Candidate candidate) {
        // A QSet has no fixed iteration order; sorting makes equal sets produce the same index
        // key.
        QStringList sortedKey = key.values();
        sortedKey.sort();
        const auto found = m_index.constFind(sortedKey);
        if (found == m_index.constEnd()) {
            m_index.insert(sortedKey, m_held.size());
            m_held.append(std::move(candidate));
            return;
        }
        // An equal key means equal covered rows, so the two differ in wording, such as singular
        // against plural, or in repeats. The winner takes over the slot, which keeps the positions
        // in m_index right.
        Candidate& held = m_held[*found];
        if (candidate.proposal.coveredFit > held.proposal.coveredFit ||
            candidate.length < held.length) {
            held = std::move(candidate);
        }
    }

    const QSet<QString>& m_titleWords;
    const QList<PreparedRow>& m_rows;
    qsizetype m_limit;
    QList<Candidate> m_held;
    QHash<QStringList, qsizetype> m_index;
};

} // namespace

// Hashes the four fields operator== compares, so equal proposals hash alike. Keep the two in step
// when adding a field.
size_t qHash(const Proposal& proposal, size_t seed) {
    return qHashMulti(seed, proposal.text, proposal.covers, proposal.coveredFit, proposal.newWords);
}

const QSet<QString>& connectors() {
    static const QSet<QString> words = {QStringLiteral("for"), QStringLiteral("with"),
                                        QStringLiteral("and"), QStringLiteral("&"),
                                        QStringLiteral("to"),  QStringLiteral("of")};
    return words;
}

bool isConnector(const QString& word) {
    return connectors().contains(word);
}

QStringList contentWords(const QString& text) {
    QStringList forms;
    for (const QString& word : Packer::contentWords(text)) {
        forms.append(Packer::singular(word));
    }
    return forms;
}

QSet<QString> contentWordSet(const QString& text) {
    const QStringList words = contentWords(text);
    return QSet<QString>(words.begin(), words.end());
}

QList<KeywordRow> titleRows(const QList<KeywordRow>& rows) {
    QList<KeywordRow> result;
    for (const KeywordRow& row : rows) {
        if (Placement::isTitle(row.placement)) {
            result.append(row);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const KeywordRow& a, const KeywordRow& b) {
        return finiteScore(a.composite) > finiteScore(b.composite);
    });
    return result;
}

QList<KeywordRow> candidateRows(const QList<KeywordRow>& rows, const QSet<QString>& titleWords) {
    QList<KeywordRow> result = titleRows(rows);
    result.removeIf([&titleWords](const KeywordRow& row) {
        const QStringList words = contentWords(row.text);
        // all_of holds for an empty list, which is what removes rows without content words. With
        // the rows the title completes gone too, a fit summed over the rest counts what the
        // subtitle adds.
        return std::all_of(words.begin(), words.end(), [&titleWords](const QString& word) {
            return titleWords.contains(word);
        });
    });
    return result;
}

QList<KeywordRow> coveredRows(const QSet<QString>& words, const QList<KeywordRow>& rows) {
    QList<KeywordRow> result;
    for (const PreparedRow& row : prepared(rows)) {
        if (isCovered(words, row.words)) {
            result.append(*row.row);
        }
    }
    return result;
}

QStringList mergeWords(const QStringList& a, const QStringList& b) {
    // `a` is taken whole, its own repeats included. If "photo" and "photos" share a singular form,
    // "photo editor" and "photos collage" merge to "photo editor collage".
    QStringList merged = a;
    QSet<QString> forms = singularSet(a);
    for (const QString& word : b) {
        const QString form = Packer::singular(word);
        if (!forms.contains(form)) {
            forms.insert(form);
            merged.append(word);
        }
    }
    return merged;
}

QString displayText(const QStringList& words) {
    QStringList shown;
    for (const QString& word : words) {
        shown.append(isConnector(word) ? word : capitalised(word));
    }
    return shown.join(u' ');
}

QStringList subtitleTail(const QString& subtitle, const QSet<QString>& avoid) {
    const QStringList words = tailWords(subtitle);
    // Searches from the end, so "plan and track for teams" yields "for teams", not "and track for
    // teams". Without words the index starts at -1 and the tail is empty.
    qsizetype connector = words.size() - 1;
    while (connector >= 0 && !isConnector(words[connector])) {
        --connector;
    }
    if (connector < 0 || connector == words.size() - 1) {
        return {};
    }
    const QStringList tail = words.sliced(connector);
    // Starts at 1 to leave the connector out of the test. One word found in `avoid` discards the
    // whole tail, so no ending with a gap is returned.
    for (qsizetype i = 1; i < tail.size(); ++i) {
        if (avoid.contains(Packer::singular(tail[i]))) {
            return {};
        }
    }
    return tail;
}

QList<Proposal> propose(const QList<KeywordRow>& rows, const QString& title,
                        const QString& subtitle, qsizetype limit, qsizetype count) {
    const QSet<QString> titleWords = contentWordSet(title);
    const QList<KeywordRow> candidates = candidateRows(rows, titleWords);
    if (candidates.isEmpty() || count < 1) {
        return {};
    }

    QList<QStringList> phrases;
    QList<QSet<QString>> phraseForms;
    QSet<QString> phraseWords;
    for (const KeywordRow& row : candidates) {
        // Packer's words are used here, not the singular forms of contentWords(), because they end
        // up in the displayed text.
        const QStringList phrase = Packer::contentWords(row.text);
        const QSet<QString> forms = singularSet(phrase);
        // Candidates come best composite first, so among rows with the same words the best one
        // supplies the wording. Skipped rows use up none of the kMaxPhrases places but still count
        // in the scoring below.
        if (phraseForms.contains(forms)) {
            continue;
        }
        phrases.append(phrase);
        phraseForms.append(forms);
        phraseWords += forms;
        if (phrases.size() == kMaxPhrases) {
            break;
        }
    }
    const QStringList tail = subtitleTail(subtitle, phraseWords);

    const QList<PreparedRow> preparedRows = prepared(candidates);
    ProposalBuilder builder(titleWords, preparedRows, limit);
    for (const QStringList& combination : combinations(phrases)) {
        builder.consider(combination);
        if (!tail.isEmpty()) {
            // Plain concatenation is enough: subtitleTail() has ruled out words after the
            // connector that a phrase contains.
            builder.consider(combination + tail);
        }
    }

    const QList<Proposal> ranked = builder.ranked();
    QList<Proposal> result = ranked.first(std::min(count, ranked.size()));
    if (tail.isEmpty() || result.isEmpty()) {
        return result;
    }
    // Offer the current ending when the best proposals all dropped it.
    const QString suffix = displayText(tail).toLower();
    const auto keepsEnding = [&suffix](const Proposal& proposal) {
        return proposal.text.toLower().endsWith(suffix);
    };
    if (std::any_of(result.begin(), result.end(), keepsEnding)) {
        return result;
    }
    // The entries already in result were just found not to keep the ending, so the search starts
    // behind them. A hit ranks below them, so placing it last preserves the order; with a count of
    // 1 it replaces the single proposal.
    const auto replacement =
        std::find_if(ranked.begin() + result.size(), ranked.end(), keepsEnding);
    if (replacement != ranked.end()) {
        result.last() = *replacement;
    }
    return result;
}

} // namespace vantora::SubtitleAdvisor
