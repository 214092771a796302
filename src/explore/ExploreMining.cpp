/*
 * Mines search phrases from seeds, autocomplete suggestions and the names and descriptions of
 * found apps. The words are first split into common and brand sets, because the filters for
 * suggestions and app texts rest on them. Each source then adds weighted sightings to one shared
 * tally through addMined, and descriptions also count how many apps use a phrase. The ranking runs
 * last, over the finished tally and counts.
 */
#include "explore/ExploreMining.h"

#include <algorithm>

#include <QSet>

#include "plan/CandidateMiner.h"
#include "explore/ExploreRanking.h"
#include "explore/ExploreWords.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora::Explore {

namespace {

using TextRules::singular;

using ExploreWords::kLongestPhrase;

// The words of the niche and the words that mark a single app. A word in common is not put in
// brand, so common must be complete before brand is filled.
struct WordSets {
    QSet<QString> common;
    QSet<QString> brand;
};

WordSets wordSets(const QStringList& seeds, const QList<CompetitorApp>& apps) {
    WordSets sets;
    QHash<QString, int> appsUsing;
    for (const CompetitorApp& app : apps) {
        // A set per app makes a name count once for each word: "Rain Rain Radar" adds 1 to "rain",
        // not 2. Otherwise one app could reach the threshold of two by itself.
        QSet<QString> words;
        for (const QString& token : TextRules::tokens(app.name)) {
            const QString word = singular(token);
            if (TextForms::graphemeCount(word) >= 3 && !TextRules::stopWords().contains(word)) {
                words.insert(word);
            }
        }
        for (const QString& word : std::as_const(words)) {
            appsUsing[word] += 1;
        }
    }
    for (auto it = appsUsing.cbegin(); it != appsUsing.cend(); ++it) {
        if (it.value() >= 2) {
            sets.common.insert(it.key());
        }
    }
    // Seed words join without the length and stop word checks above, so a word the user typed is
    // never held against a phrase as a brand, even if it is part of an app's name.
    for (const QString& seed : seeds) {
        for (const QString& token : TextRules::tokens(seed)) {
            sets.common.insert(singular(token));
        }
    }
    for (const CompetitorApp& app : apps) {
        for (const QString& word : TextRules::brandWords(app.name, app.seller)) {
            const QString folded = TextRules::foldPlural(word);
            if (!sets.common.contains(folded)) {
                sets.brand.insert(folded);
            }
        }
    }
    return sets;
}

bool holdsBrandWord(const QString& text, const QSet<QString>& brand) {
    const QStringList tokens = TextRules::tokens(text);
    return std::any_of(tokens.cbegin(), tokens.cend(),
                       [&](const QString& token) { return brand.contains(singular(token)); });
}

// An empty head is not generic; without that check all_of would return true for it. One word that
// is neither a stop word nor common is enough to make the head specific.
bool isGenericHead(const QString& head, const QSet<QString>& common) {
    const QStringList tokens = TextRules::tokens(head);
    return !tokens.isEmpty() && std::all_of(tokens.cbegin(), tokens.cend(), [&](const QString& t) {
        return TextRules::stopWords().contains(t) || common.contains(singular(t));
    });
}

// Title phrases weigh more than description phrases, so one title sighting (3.0) counts as much as
// three plain description sightings (1.0 each).
void mineApp(const CompetitorApp& app, const WordSets& sets, CandidateTally& tables,
             QHash<QString, int>& descriptionApps) {
    const QString label = originLabel(app.name);
    const QString titleOrigin = QStringLiteral("title:") + label;
    const TextRules::TitleParts parts = TextRules::splitTitle(app.name);
    for (const auto& [phrase, count] : phrasesInOrder(parts.tail, kLongestPhrase)) {
        if (!holdsBrandWord(phrase, sets.brand)) {
            addMined(phrase, titleOrigin, 3.0, tables);
        }
    }
    // A head made only of the niche's own words names the niche, not the app.
    if (isGenericHead(parts.head, sets.common)) {
        // No brand check is needed here, as every word of the head has just been found to be a
        // stop word or a common word.
        for (const auto& [phrase, count] : phrasesInOrder(parts.head, kLongestPhrase)) {
            addMined(phrase, titleOrigin, 2.0, tables);
        }
    }
    const QString descriptionOrigin = QStringLiteral("desc:") + label;
    QSet<QString> handled;
    for (const auto& [phrase, count] : phrasesInOrder(app.description, kLongestPhrase)) {
        if (holdsBrandWord(phrase, sets.brand)) {
            continue;
        }
        // Phrases that differ only in a way folding removes share one key, and the first of them
        // stands for all. This keeps descriptionApps a count of apps rather than of occurrences.
        const QString key = TextForms::fold(phrase);
        if (handled.contains(key)) {
            continue;
        }
        handled.insert(key);
        descriptionApps[key] += 1;
        // Repetition inside one description raises the weight once, from 1.0 to 1.5; a phrase used
        // ten times gets no more than one used twice.
        addMined(phrase, descriptionOrigin, count > 1 ? 1.5 : 1.0, tables);
    }
}

} // namespace

void addMined(const QString& text, const QString& origin, double weight, CandidateTally& tables) {
    const QString phrase = ExploreWords::lowerPhrase(text);
    const QString key = TextForms::fold(phrase);
    // The limits are tested on the folded key, before anything is recorded, so four words pass and
    // five are dropped whatever their weight.
    if (key.isEmpty() || ExploreWords::spaceWords(key).size() >= 5 ||
        ExploreWords::holdsNumber(key)) {
        return;
    }
    recordSighting(key, phrase, weight, origin, tables);
}

QList<ExploreResults::Search> collectFromListings(const QStringList& seeds,
                                                  const QList<CompetitorApp>& apps,
                                                  const QList<HintGroup>& groups, qsizetype limit,
                                                  int minDescriptionApps) {
    const WordSets sets = wordSets(seeds, apps);
    CandidateTally tables;
    QHash<QString, int> descriptionApps;

    // Only the first seed is mined as a search, while all seeds shape the common words. Its weight
    // of 10.0 equals two short suggestions.
    if (!seeds.isEmpty()) {
        addMined(seeds.first(), QStringLiteral("seed"), 10.0, tables);
    }
    for (const HintGroup& group : groups) {
        const QString origin = QStringLiteral("hint:") + group.prompt;
        for (const QString& suggestion : group.suggestions) {
            if (TextRules::connectorPattern().match(suggestion).hasMatch() ||
                holdsBrandWord(suggestion, sets.brand)) {
                continue;
            }
            // A suggestion of three words adds 5.0 and one of four adds 4.0. The same suggestion
            // under two prompts is added twice with different origins, so its weight grows with
            // each prompt that brings it up.
            const qsizetype tokenCount = TextRules::tokens(suggestion).size();
            addMined(suggestion, origin, tokenCount < 4 ? 5.0 : 4.0, tables);
        }
    }
    for (const CompetitorApp& app : apps) {
        mineApp(app, sets, tables, descriptionApps);
    }

    return rankMined(tables, descriptionApps, sets.common, limit, minDescriptionApps);
}

// The tests run in order of precedence and the first hit decides: origins "desc:A" and "hint:rain"
// give 2, whatever their order in the list. An empty list falls through to 5.
int originKind(const QStringList& origins) {
    if (origins.contains(QStringLiteral("seed"))) {
        return 0;
    }
    if (origins.contains(QStringLiteral("name"))) {
        return 1;
    }
    if (ExploreWords::anyStartsWith(origins, u"hint:")) {
        return 2;
    }
    if (ExploreWords::anyStartsWith(origins, u"title:")) {
        return 3;
    }
    if (origins.contains(QStringLiteral("tracked"))) {
        return 4;
    }
    return 5;
}

} // namespace vantora::Explore
