/*
 * Holds the list steps that the stages of a keyword analysis share: pairing, counting, filtering
 * and converting searches. The functions keep no state and return new values, with results in the
 * order of their input. Most comparisons go through SearchChoices::normalizedSearch, but
 * hintsContain folds with TextForms, indexOfFolded folds plurals and withoutTopResults looks up
 * the text as given. A caller must therefore prepare its sets and keys in the form the function
 * compares with.
 */
#include "analysis/RunLists.h"

#include "model/SearchChoices.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

QStringList normalisedTexts(const QList<Candidate>& candidates) {
    QStringList texts;
    texts.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        texts.append(SearchChoices::normalizedSearch(candidate.text));
    }
    return texts;
}

QList<PromptSuggestions> pairTermsWithResults(const QStringList& prompts,
                                              const QList<QStringList>& suggestions) {
    QList<PromptSuggestions> pairs;
    // With three prompts and two suggestion lists, the third prompt is dropped, so neither list is
    // read past its end.
    const qsizetype count = std::min(prompts.size(), suggestions.size());
    pairs.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        pairs.append({prompts[i], suggestions[i]});
    }
    return pairs;
}

qsizetype suggestionCount(const QList<PromptSuggestions>& pairs) {
    qsizetype total = 0;
    for (const PromptSuggestions& pair : pairs) {
        total += pair.second.size();
    }
    return total;
}

// Whole texts must match once folded: for the prompt "photo", the suggestion "Photo" counts and
// "photo editor" does not.
bool hintsContain(const QString& prompt, const QStringList& suggestions) {
    const QString folded = TextForms::fold(prompt);
    return std::any_of(suggestions.cbegin(), suggestions.cend(), [&](const QString& suggestion) {
        return TextForms::fold(suggestion) == folded;
    });
}

QList<Candidate> dedupeCandidates(const QList<Candidate>& candidates) {
    QList<Candidate> kept;
    QSet<QString> seen;
    for (const Candidate& candidate : candidates) {
        const QString text = SearchChoices::normalizedSearch(candidate.text);
        // The normalised text serves only as the key; the candidate is kept as written. Of "Photo
        // Editor" and "photo  editor" the first stays, with its capitals.
        if (text.isEmpty() || seen.contains(text)) {
            continue;
        }
        seen.insert(text);
        kept.append(candidate);
    }
    return kept;
}

QList<Candidate> candidatesFromMined(const QList<MinedCandidate>& mined, const QString& country) {
    QList<Candidate> candidates;
    candidates.reserve(mined.size());
    for (const MinedCandidate& found : mined) {
        candidates.append(Candidate{found.text, country, std::nullopt, std::nullopt, std::nullopt,
                                    sourceLetters(found.origins), found.origins});
    }
    return candidates;
}

// Only the candidate's side is normalised here, so both sets must already hold normalised texts or
// nothing in them will match.
QList<Candidate> excludingTerms(const QList<Candidate>& candidates, const QSet<QString>& first,
                                const QSet<QString>& second) {
    QList<Candidate> kept;
    for (const Candidate& candidate : candidates) {
        const QString text = SearchChoices::normalizedSearch(candidate.text);
        if (!first.contains(text) && !second.contains(text)) {
            kept.append(candidate);
        }
    }
    return kept;
}

QStringList withoutTopResults(const QStringList& texts, const TopResults& topResults) {
    QStringList missing;
    for (const QString& text : texts) {
        // A search stored with an empty list counts as missing, just like one with no entry.
        if (topResults.value(text).isEmpty()) {
            missing.append(text);
        }
    }
    return missing;
}

QList<ScoredKeyword> keepingTerms(const QList<ScoredKeyword>& keywords,
                                  const QSet<QString>& terms) {
    QList<ScoredKeyword> kept;
    for (const ScoredKeyword& keyword : keywords) {
        if (terms.contains(SearchChoices::normalizedSearch(keyword.candidate.text))) {
            kept.append(keyword);
        }
    }
    return kept;
}

// The caller passes text already folded by TextRules::foldPlurals, as only the keywords are folded
// here. The index holds only while the list keeps its order.
std::optional<qsizetype> indexOfFolded(const QList<ScoredKeyword>& keywords,
                                       const QString& folded) {
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        if (TextRules::foldPlurals(keywords[i].candidate.text) == folded) {
            return i;
        }
    }
    return std::nullopt;
}

QStringList keywordTexts(const QList<ScoredKeyword>& keywords) {
    QStringList texts;
    texts.reserve(keywords.size());
    for (const ScoredKeyword& keyword : keywords) {
        texts.append(keyword.candidate.text);
    }
    return texts;
}

QList<Candidate> keywordCandidates(const QList<ScoredKeyword>& keywords) {
    QList<Candidate> candidates;
    candidates.reserve(keywords.size());
    for (const ScoredKeyword& keyword : keywords) {
        candidates.append(keyword.candidate);
    }
    return candidates;
}

// Each call makes a fresh id, so scoring the same candidate twice gives two distinct keywords. The
// composite starts at 0 until the keyword is weighted.
ScoredKeyword scoredKeyword(const Candidate& candidate, const Judgment& judgment) {
    return ScoredKeyword{QUuid::createUuid(), candidate, {}, judgment, 0, QString(), false};
}

// Only the start is tested, and letter case matters: "skip: too broad" matches, "Skip" does not.
bool isSkippedPlacement(const QString& placement) {
    return placement.startsWith(QLatin1String("skip")) ||
           placement.startsWith(QLatin1String("own brand"));
}

} // namespace vantora
