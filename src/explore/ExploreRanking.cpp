/*
 * Turns the raw material of an exploration into ordered lists, without sending requests or keeping
 * state between calls. rankMined gives each mined phrase a tier from its origins, filters and
 * scores it, and sorts before it looks for plural repeats, because which form survives depends on
 * that order. rankCandidates passes four sources through one SearchList, where the order of
 * admission becomes the score, so moving a source changes the result. rankFoundApps merges the
 * results of several searches into one entry per app and orders the entries by summed weight.
 */
#include "explore/ExploreRanking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "explore/ExploreWords.h"
#include "platform/FiniteScore.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora::Explore {

namespace {

using TextRules::singular;

using ExploreWords::kLongestPhrase;

// The strongest origin decides, since the tests run from best to worst: a phrase with both a
// "title" and a "hint" origin gets tier 1. The seed needs an exact match, the other two a prefix,
// as those origins may carry more text, such as "hint:" followed by the prompt. A phrase without
// origins falls to tier 3.
int tierOf(const QStringList& origins) {
    if (origins.contains(QStringLiteral("seed"))) {
        return 0;
    }
    if (ExploreWords::anyStartsWith(origins, u"hint")) {
        return 1;
    }
    if (ExploreWords::anyStartsWith(origins, u"title")) {
        return 2;
    }
    return 3;
}

// Tiers 0 and 1 pass unconditionally, as do name phrases of two or more words. The words are
// looked up as singulars, so `common` has to hold singular forms for a match.
bool passesFilters(int tier, const QStringList& words, int descriptionApps,
                   const QSet<QString>& common, int minDescriptionApps) {
    const auto anyCommon = [&] {
        return std::any_of(words.cbegin(), words.cend(),
                           [&](const QString& word) { return common.contains(singular(word)); });
    };
    // A lone word from an app name is weak evidence, so it needs five or more graphemes and a
    // common word: a four-letter word is dropped even when it is common.
    if (tier == 2 && words.size() == 1) {
        return TextForms::graphemeCount(words.first()) >= 5 && anyCommon();
    }
    // Phrases known only from descriptions must pass three tests at once. With a minimum of 3, a
    // two-word phrase found in two descriptions is dropped, whatever its words.
    if (tier == 3) {
        return descriptionApps >= minDescriptionApps && words.size() > 1 && anyCommon();
    }
    return true;
}

// A strict "comes before" for sorting: it returns false for equal candidates, as the standard
// sorts require. Tier outranks score, so a tier 1 candidate scoring 0.5 stands ahead of a tier 2
// candidate scoring 9.
bool candidateBefore(const Candidate& a, const Candidate& b) {
    if (a.tier != b.tier) {
        return a.tier < b.tier;
    }
    if (a.score != b.score) {
        return a.score > b.score;
    }
    // With tier and score equal the shorter text wins, and code points settle what is left, so two
    // different texts do not depend on the order in which they were collected.
    const qsizetype lengthA = TextForms::graphemeCount(a.text);
    const qsizetype lengthB = TextForms::graphemeCount(b.text);
    if (lengthA != lengthB) {
        return lengthA < lengthB;
    }
    return TextForms::codePointLess(a.text, b.text);
}

// The tables of one search list: keys admitted in order, each with its phrase and origins.
class SearchList {
public:
    explicit SearchList(qsizetype limit)
        : m_limit(limit) {}

    // Takes the text into the list, or adds its origin to the entry already there. `budget`
    // belongs to the caller and drops by one for a new entry alone, so repeats and rejected texts
    // cost a source nothing.
    void admit(const QString& text, const QString& origin, int& budget) {
        const QString phrase =
            ExploreWords::lowerPhrase(TextForms::trimWhitespaceAndNewlines(text));
        const QString key = TextForms::fold(phrase);
        // Phrases of five or more words are refused, so four is the longest that gets in. The
        // empty test also lets callers pass a missing title part without checking it first.
        if (key.isEmpty() || ExploreWords::spaceWords(key).size() >= 5) {
            return;
        }
        // This must come before the budget test: a phrase already listed still gains its new
        // origin when the budget is spent or the list is full. Its position and its first wording
        // stay as they were.
        if (m_phrases.contains(key)) {
            QStringList& origins = m_origins[key];
            if (!origins.contains(origin)) {
                origins.append(origin);
            }
            return;
        }
        if (budget <= 0 || m_order.size() >= m_limit) {
            return;
        }
        --budget;
        m_order.append(key);
        m_phrases.insert(key, phrase);
        m_origins.insert(key, {origin});
    }

    // The score is the distance from the end of the list: three entries score 3, 2 and 1. It
    // depends on the final count, so it can be worked out only after the last admit.
    QList<ExploreResults::Search> searches() const {
        QList<ExploreResults::Search> result;
        const qsizetype count = m_order.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QString& key = m_order[i];
            result.append({m_phrases.value(key, key), double(count - i), m_origins.value(key),
                           std::nullopt, std::nullopt});
        }
        return result;
    }

private:
    qsizetype m_limit;
    QStringList m_order;
    QHash<QString, QString> m_phrases;
    QHash<QString, QStringList> m_origins;
};

// Collects the vocabulary that ties a description phrase to the app: content words of its name and
// of the suggestions, as singulars. recurringPhrases looks words up as singulars too, and the two
// must stay alike or plurals would stop matching.
QSet<QString> anchorWords(const CompetitorApp& app, const QList<HintGroup>& groups) {
    QStringList tokens = TextRules::tokens(app.name);
    for (const HintGroup& group : groups) {
        for (const QString& suggestion : group.suggestions) {
            tokens += TextRules::tokens(suggestion);
        }
    }
    QSet<QString> anchors;
    for (const QString& token : std::as_const(tokens)) {
        if (ExploreWords::isContentWord(token)) {
            anchors.insert(singular(token));
        }
    }
    return anchors;
}

// Description phrases that recur often enough to stand for the app, most frequent first.
QList<QString> recurringPhrases(const QString& description, const QSet<QString>& anchors) {
    const auto anchored = [&](const QStringList& words) {
        return std::any_of(words.cbegin(), words.cend(), [&](const QString& word) {
            return ExploreWords::isContentWord(word) && anchors.contains(singular(word));
        });
    };
    QList<std::pair<QString, int>> kept;
    // Counts every phrase up to the longest length allowed. The hash has no fixed order, which is
    // why the sort below has to settle every tie.
    const QHash<QString, int> counts = TextRules::phrases(description, kLongestPhrase);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QStringList words = ExploreWords::spaceWords(it.key());
        const int count = it.value();
        // Two or more words qualify with three uses, or with two when a content word among them is
        // an anchor. A single word needs all of it: three uses, being a content word and being an
        // anchor.
        const bool keep = words.size() >= 2 ? count >= 3 || (count == 2 && anchored(words))
                                            : count >= 3 && ExploreWords::isContentWord(it.key()) &&
                                                  anchored(words);
        if (keep) {
            kept.append({it.key(), count});
        }
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        const qsizetype lengthA = TextForms::graphemeCount(a.first);
        const qsizetype lengthB = TextForms::graphemeCount(b.first);
        if (lengthA != lengthB) {
            // Longer first, the reverse of candidateBefore: among equally frequent phrases the
            // more specific one reaches the description budget earlier.
            return lengthA > lengthB;
        }
        return TextForms::codePointLess(a.first, b.first);
    });
    QList<QString> phrases;
    for (const auto& [phrase, count] : std::as_const(kept)) {
        phrases.append(phrase);
    }
    return phrases;
}

// Name phrases longest first, later in the alphabet first among equals.
QStringList namePhrases(const QString& name) {
    QStringList phrases = TextRules::phrases(name, kLongestPhrase).keys();
    // The keys come out of a hash unordered. Sorting matters here because the name budget may run
    // out before the end, and the order then decides which phrases are kept.
    std::sort(phrases.begin(), phrases.end(), [](const QString& a, const QString& b) {
        const qsizetype lengthA = TextForms::graphemeCount(a);
        const qsizetype lengthB = TextForms::graphemeCount(b);
        if (lengthA != lengthB) {
            return lengthA > lengthB;
        }
        return TextForms::codePointLess(b, a);
    });
    return phrases;
}

} // namespace

QList<ExploreResults::Search> rankMined(const CandidateTally& tables,
                                        const QHash<QString, int>& descriptionApps,
                                        const QSet<QString>& commonWords, qsizetype limit,
                                        int minDescriptionApps) {
    QList<Candidate> candidates;
    for (auto it = tables.scores.cbegin(); it != tables.scores.cend(); ++it) {
        const QString& key = it.key();
        const QStringList origins = tables.origins.value(key);
        const int tier = tierOf(origins);
        const int apps = descriptionApps.value(key, 0);
        // `limit` is not applied yet: the whole table has to be filtered and scored before the
        // best candidates are known.
        if (!passesFilters(tier, ExploreWords::spaceWords(key), apps, commonWords,
                           minDescriptionApps)) {
            continue;
        }
        // The logarithm lets shared use help without swamping the mined weight: 3 apps add about
        // 1.386, while 30 add only about 3.434.
        const double bonus = apps >= 1 ? std::log(1.0 + apps) : 0.0;
        // Rounding before the sort makes scores that agree to three decimals truly equal, so
        // length and text decide instead of floating-point noise.
        const double score = std::round((it.value() + bonus) * 1000.0) / 1000.0;
        candidates.append({tables.display.value(key, key), score, origins, tier});
    }
    std::stable_sort(candidates.begin(), candidates.end(), candidateBefore);

    QList<ExploreResults::Search> result;
    QSet<QString> seenForms;
    for (const Candidate& candidate : std::as_const(candidates)) {
        if (result.size() >= limit) {
            break;
        }
        const QString form = TextRules::foldPlurals(candidate.text);
        // Suggestions and the seed are the store's and the user's own wording, so both plural
        // forms stay; mined phrases give way to any form already listed.
        if (candidate.tier >= 2 && seenForms.contains(form)) {
            continue;
        }
        // Forms of the seed and of suggestions are recorded too. They sort ahead of mined phrases,
        // so a name phrase that differs from a suggestion only by a plural is left out.
        seenForms.insert(form);
        result.append(
            {candidate.text, candidate.score, candidate.origins, std::nullopt, std::nullopt});
    }
    return result;
}

QList<ExploreResults::Search> rankCandidates(const CompetitorApp& app,
                                             const QList<HintGroup>& groups,
                                             const QStringList& tracked, qsizetype limit) {
    SearchList list(limit);

    // The budgets add up to 90 new searches (10, 35, 25 and 20). With a limit of 80 and every
    // earlier budget used up, descriptions would have room for 10 at most.
    int nameBudget = 10;
    const QString nameOrigin = QStringLiteral("name");
    const TextRules::TitleParts parts = TextRules::splitTitle(app.name);
    // Head and tail go in before the generated phrases so that they get the top scores. When a
    // generated phrase repeats one of them, it spends no budget.
    list.admit(parts.head, nameOrigin, nameBudget);
    list.admit(parts.tail, nameOrigin, nameBudget);
    for (const QString& phrase : namePhrases(app.name)) {
        list.admit(phrase, nameOrigin, nameBudget);
    }

    int hintBudget = 35;
    for (const HintGroup& group : groups) {
        const QString origin = QStringLiteral("hint:") + group.prompt;
        for (const QString& suggestion : group.suggestions) {
            // Tested before admit, so a suggestion dropped here uses none of the 35. The other
            // sources are not held to this pattern.
            if (!TextRules::connectorPattern().match(suggestion).hasMatch()) {
                list.admit(suggestion, origin, hintBudget);
            }
        }
    }

    int trackedBudget = 25;
    for (const QString& text : tracked) {
        list.admit(text, QStringLiteral("tracked"), trackedBudget);
    }

    int descriptionBudget = 20;
    // Comes last, so a description phrase that also came from the name, a suggestion or a tracked
    // search merely adds "desc" to that entry's origins.
    for (const QString& phrase : recurringPhrases(app.description, anchorWords(app, groups))) {
        list.admit(phrase, QStringLiteral("desc"), descriptionBudget);
    }

    return list.searches();
}

QList<CompetitorApp> rankFoundApps(const QList<FoundSearch>& searches) {
    QList<CompetitorApp> apps;
    // Runs parallel to `apps`: index i in both lists means the same app, and indexById maps an app
    // id to that index. Every append has to touch all three.
    QList<double> weights;
    QHash<QString, qsizetype> indexById;
    for (const FoundSearch& search : searches) {
        for (qsizetype i = 0; i < search.results.size(); ++i) {
            const CompetitorApp& found = search.results[i];
            const qint64 position = i + 1;
            const auto known = indexById.constFind(found.appId());
            if (known == indexById.cend()) {
                indexById.insert(found.appId(), apps.size());
                // The first sighting supplies the app's details; later ones change just its hits,
                // best rank and weight. Positions count from 1.
                CompetitorApp entry = found;
                entry.hits = 1;
                entry.bestRank = position;
                apps.append(entry);
                weights.append(finiteScore(search.weight));
                continue;
            }
            CompetitorApp& entry = apps[*known];
            entry.hits += 1;
            entry.bestRank = std::min(entry.bestRank, position);
            weights[*known] += finiteScore(search.weight);
        }
    }
    // Sorts indexes instead of the apps, so the comparator can still find each app's weight at its
    // original index.
    QList<qsizetype> order(apps.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        // Weight goes first: an app found by searches weighing 3 and 2 has 5 and beats one that
        // leads a single search weighing 3.
        if (weights[a] != weights[b]) {
            return weights[a] > weights[b];
        }
        if (apps[a].bestRank != apps[b].bestRank) {
            return apps[a].bestRank < apps[b].bestRank;
        }
        return apps[a].ratingCount > apps[b].ratingCount;
    });
    QList<CompetitorApp> ranked;
    for (qsizetype index : std::as_const(order)) {
        ranked.append(apps[index]);
    }
    return ranked;
}

} // namespace vantora::Explore
