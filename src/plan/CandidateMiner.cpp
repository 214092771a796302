/*
 * Mines keyword candidates from competitors' names, their descriptions and prompt suggestions, and
 * ranks them by score. Brand words are worked out for all competitors first, because suggestions
 * are checked against the whole set. The three sources then feed one CandidateTally through
 * addCandidate, while a separate count records how many descriptions hold each phrase. A last pass
 * filters the tally, adds a bonus for that count, sorts and cuts to the limit.
 */
#include "plan/CandidateMiner.h"

#include <algorithm>
#include <cmath>

#include "plan/CandidateTally.h"
#include "model/CompetitorApp.h"
#include "model/Listing.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr int kLongestPhrase = 4;

// Compares whole words exactly, without folding, so the phrase and the word set must already share
// one form.
bool holdsAnyWord(const QString& phrase, const QSet<QString>& words) {
    const QStringList pieces = phrase.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [&](const QString& piece) { return words.contains(piece); });
}

// A title or hint origin spares a candidate the description-count and short-word filters in
// mineCandidates.
bool isStrong(const QStringList& origins) {
    return std::any_of(origins.cbegin(), origins.cend(), [](const QString& origin) {
        return origin.startsWith(u"title") || origin.startsWith(u"hint");
    });
}

void mineName(const CompetitorApp& app, const QString& head, const QSet<QString>& brand,
              const QSet<QString>& ownBrand, CandidateTally& tally) {
    const QString rest = TextRules::splitTitle(app.name).tail;
    const QString part = rest.isEmpty() ? app.name : rest;
    // Phrases from the tail of a split title weigh 3.0. A name without a tail is mined whole, at
    // half that weight.
    const double weight = rest.isEmpty() ? 1.5 : 3.0;
    if (part.isEmpty()) {
        return;
    }
    const QString origin = QStringLiteral("title:") + head;
    // The count is ignored: a phrase repeated within one name is still added once.
    for (const auto& [phrase, count] : phrasesInOrder(part, kLongestPhrase)) {
        if (!holdsAnyWord(phrase, brand)) {
            addCandidate(phrase, weight, origin, ownBrand, tally);
        }
    }
}

void mineDescription(const CompetitorApp& app, const QString& head, const QSet<QString>& brand,
                     const QSet<QString>& ownBrand, QHash<QString, int>& descriptionCount,
                     CandidateTally& tally) {
    const QString origin = QStringLiteral("desc:") + head;
    QSet<QString> seen;
    for (const auto& [phrase, count] : phrasesInOrder(app.description, kLongestPhrase)) {
        if (holdsAnyWord(phrase, brand)) {
            continue;
        }
        const QString key = TextForms::fold(phrase);
        // Different spellings can fold to one key. Skipping the repeats makes descriptionCount a
        // number of descriptions, not of occurrences.
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        descriptionCount[key] += 1;
        // Repetition within one description raises the weight once, from 1.0 to 1.5, however often
        // the phrase occurs.
        addCandidate(phrase, count >= 2 ? 1.5 : 1.0, origin, ownBrand, tally);
    }
}

// Sets wordCount only once the brand checks have passed, so the caller reads it only when the
// result is true. One brand word, the app's own or a competitor's, rejects the whole suggestion.
bool isUsableSuggestion(const QString& suggestion, const QSet<QString>& commonWords,
                        const QSet<QString>& ownBrand, const QSet<QString>& competitorBrand,
                        qsizetype& wordCount) {
    if (TextRules::connectorPattern().match(suggestion).hasMatch()) {
        return false;
    }
    if (isBrandLikeVariant(suggestion, commonWords)) {
        return false;
    }
    const QStringList tokens = TextRules::tokens(suggestion);
    for (const QString& token : tokens) {
        const QString folded = TextForms::fold(token);
        if (ownBrand.contains(folded) || competitorBrand.contains(folded)) {
            return false;
        }
    }
    wordCount = tokens.size();
    return !tokens.isEmpty();
}

// Higher scores come first, then shorter texts, then code-point order of the normalized text,
// which keeps equal scores in a repeatable order.
bool minedBefore(const MinedCandidate& a, const MinedCandidate& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    const qsizetype lengthA = TextForms::graphemeCount(a.text);
    const qsizetype lengthB = TextForms::graphemeCount(b.text);
    if (lengthA != lengthB) {
        return lengthA < lengthB;
    }
    return TextForms::codePointLess(TextForms::nfc(a.text), TextForms::nfc(b.text));
}

} // namespace

QList<MinedCandidate> mineCandidates(const Listing& listing,
                                     const QList<CompetitorApp>& competitors,
                                     const QList<PromptSuggestions>& suggestions,
                                     const QSet<QString>& commonWords, qsizetype maxCandidates,
                                     int minDescriptionCount) {
    // Common words are taken out of the brand sets, since a word left in them would block every
    // phrase that holds it.
    const QSet<QString> ownBrand =
        withoutCommonWords(TextRules::brandWords(listing.name, listing.seller), commonWords);
    QList<QSet<QString>> brands;
    QSet<QString> competitorBrand;
    for (const CompetitorApp& app : competitors) {
        brands.append(withoutCommonWords(TextRules::brandWords(app.name, app.seller), commonWords));
        competitorBrand.unite(brands.last());
    }

    CandidateTally tally;
    QHash<QString, int> descriptionCount;
    for (qsizetype i = 0; i < competitors.size(); ++i) {
        const CompetitorApp& app = competitors[i];
        const QString head = originLabel(app.name);
        // Names and descriptions are filtered by this competitor's own brand words only, not by
        // the united set.
        mineName(app, head, brands[i], ownBrand, tally);
        mineDescription(app, head, brands[i], ownBrand, descriptionCount, tally);
    }

    for (const auto& [prompt, texts] : suggestions) {
        const QString origin = QStringLiteral("hint:") + prompt;
        for (const QString& suggestion : texts) {
            qsizetype wordCount = 0;
            if (isUsableSuggestion(suggestion, commonWords, ownBrand, competitorBrand, wordCount)) {
                // Up to three words weigh 5.0 and longer suggestions 4.0, both above the weight of
                // a title or description phrase.
                addCandidate(suggestion, wordCount <= 3 ? 5.0 : 4.0, origin, ownBrand, tally);
            }
        }
    }

    QList<MinedCandidate> mined;
    for (auto it = tally.scores.cbegin(); it != tally.scores.cend(); ++it) {
        const QString& key = it.key();
        const QStringList& origins = tally.origins.value(key);
        const bool strong = isStrong(origins);
        // The counts are keyed by folded phrase, so this lookup relies on the tally using the same
        // form of key.
        const int count = descriptionCount.value(key, 0);
        // A candidate found only in descriptions needs enough of them: with a minimum of 2, a
        // phrase from a single description is dropped.
        if (!strong && count < minDescriptionCount) {
            continue;
        }
        const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
        if (!strong && words.size() == 1 && TextForms::graphemeCount(words.first()) <= 4) {
            continue;
        }
        const double bonus = count >= 1 ? std::log(1.0 + count) : 0.0;
        // A tallied score of 2.0 with two descriptions gives 2.0 + ln 3 = 3.0986, rounded to
        // 3.099. Rounding also lets nearly equal scores tie, so that length decides between them.
        const double score = std::round((it.value() + bonus) * 1000.0) / 1000.0;
        mined.append(MinedCandidate{tally.display.value(key), score, origins});
    }
    std::sort(mined.begin(), mined.end(), minedBefore);
    // A negative limit counts as zero and empties the list.
    if (mined.size() > std::max<qsizetype>(maxCandidates, 0)) {
        mined.resize(std::max<qsizetype>(maxCandidates, 0));
    }
    return mined;
}

// Sorts the phrases because QHash has no fixed iteration order, and the callers add candidates in
// the order returned here.
QList<std::pair<QString, int>> phrasesInOrder(const QString& text, int maxWords) {
    const QHash<QString, int> counts = TextRules::phrases(text, maxWords);
    QList<std::pair<QString, int>> phrases;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        phrases.append({it.key(), it.value()});
    }
    std::sort(phrases.begin(), phrases.end(), [](const auto& a, const auto& b) {
        return TextForms::codePointLess(a.first, b.first);
    });
    return phrases;
}

QString originLabel(const QString& name) {
    if (!name.contains(u':')) {
        return TextRules::splitTitle(name).head;
    }
    // Leading colons are skipped, so "::Foo:Bar" gives "Foo". A name of colons alone gives an
    // empty label.
    qsizetype start = 0;
    while (start < name.size() && name[start] == u':') {
        ++start;
    }
    const qsizetype end = name.indexOf(u':', start);
    return name.sliced(start, (end < 0 ? name.size() : end) - start);
}

QSet<QString> commonNameWords(const QList<CompetitorApp>& apps, const QString& keywordField) {
    QHash<QString, QSet<QString>> owners;
    for (const CompetitorApp& app : apps) {
        // Apps of one seller count as a single owner, so a seller's own repeated brand word
        // doesn't become common. Without a seller, the app id stands in.
        const QString owner = app.seller.isEmpty() ? app.appId() : TextForms::fold(app.seller);
        for (const QString& token : TextRules::tokens(app.name)) {
            if (TextForms::graphemeCount(token) < 3 || TextRules::stopWords().contains(token)) {
                continue;
            }
            owners[TextRules::singular(token)].insert(owner);
        }
    }
    QSet<QString> common;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        // A name word is common once two different owners use it.
        if (it.value().size() >= 2) {
            common.insert(it.key());
        }
    }
    // One appearance in the keyword field is enough, and the length and stop-word checks above
    // don't apply here.
    for (const QString& token : TextRules::tokens(keywordField)) {
        common.insert(TextRules::singular(token));
    }
    return common;
}

// Tests the singular form but keeps the word as given, so common must hold singulars, as
// commonNameWords returns them.
QSet<QString> withoutCommonWords(const QSet<QString>& words, const QSet<QString>& common) {
    QSet<QString> kept;
    for (const QString& word : words) {
        if (!common.contains(TextRules::singular(word))) {
            kept.insert(word);
        }
    }
    return kept;
}

// Spots a single word made of a common word plus one or two odd letters. With "photo" common,
// "photoxo" matches, while "photos" and "photoly" pass as ordinary endings and "photo" itself has
// nothing left over.
bool isBrandLikeVariant(const QString& text, const QSet<QString>& common) {
    static const QSet<QString> ordinaryEndings = {
        QStringLiteral("s"), QStringLiteral("es"), QStringLiteral("ed"), QStringLiteral("er"),
        QStringLiteral("r"), QStringLiteral("d"),  QStringLiteral("y"),  QStringLiteral("ly"),
    };
    const QString folded = TextForms::fold(text);
    if (folded.contains(u' ')) {
        return false;
    }
    for (const QString& word : common) {
        if (TextForms::graphemeCount(word) < 5 || !folded.startsWith(word)) {
            continue;
        }
        const QString rest = folded.sliced(word.size());
        const qsizetype restLength = TextForms::graphemeCount(rest);
        if (restLength >= 1 && restLength <= 2 && !ordinaryEndings.contains(rest)) {
            return true;
        }
    }
    return false;
}

// Depends on the origin prefixes written while mining. The letters keep a fixed order whatever the
// order of origins: a hint followed by a title gives "T,A".
QString sourceLetters(const QStringList& origins) {
    const auto hasPrefix = [&](QStringView prefix) {
        return std::any_of(origins.cbegin(), origins.cend(),
                           [&](const QString& origin) { return origin.startsWith(prefix); });
    };
    QStringList letters;
    if (hasPrefix(u"title")) {
        letters.append(QStringLiteral("T"));
    }
    if (hasPrefix(u"desc")) {
        letters.append(QStringLiteral("D"));
    }
    if (hasPrefix(u"hint")) {
        letters.append(QStringLiteral("A"));
    }
    return letters.join(u',');
}

} // namespace vantora
