/*
 * Builds search texts from an app's listing, its keyword field, confirmed prompts or seeds. The
 * two listing-based prompt builders share one path: collect the words already known, keep the new
 * ones with newWords, and join them to the title words with pairs. The other two collect entries
 * in order of preference, drop repeats by folded text and cut the end off at the cap. Order
 * therefore decides what survives.
 */
#include "analysis/ListingPrompts.h"

#include "model/Listing.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

bool isStopWord(const QString& word) {
    return TextRules::stopWords().contains(word);
}

// The tagline of the name, or the whole name when it has none: the words a search adds to.
QStringList titleWords(const Listing& listing) {
    const TextRules::TitleParts parts = TextRules::splitTitle(listing.name);
    const QString title = parts.tail.isEmpty() ? listing.name : parts.tail;
    QStringList words;
    for (const QString& token : TextRules::tokens(title)) {
        // Length is counted in graphemes, so an accented letter made of two code points counts
        // once.
        if (!isStopWord(token) && TextForms::graphemeCount(token) >= 4) {
            words.append(token);
        }
    }
    return words;
}

// Singular forms let a plural in one text match the singular in another.
QSet<QString> singularsOf(const QString& text) {
    QSet<QString> known;
    for (const QString& token : TextRules::tokens(text)) {
        known.insert(TextRules::singular(token));
    }
    return known;
}

// Words of the text that are content words of at least minLength characters and whose singular
// is not yet known, first occurrences only.
QStringList newWords(const QString& text, qsizetype minLength, QSet<QString>& known) {
    QStringList words;
    for (const QString& token : TextRules::tokens(text)) {
        if (isStopWord(token) || TextRules::genericAppWords().contains(token) ||
            TextForms::graphemeCount(token) < minLength) {
            continue;
        }
        const QString key = TextRules::singular(token);
        if (known.contains(key)) {
            continue;
        }
        // The caller's set grows as words are taken, so a plural following its singular in the
        // same text is dropped as well.
        known.insert(key);
        words.append(token);
    }
    return words;
}

QStringList pairs(const QStringList& firsts, const QStringList& seconds, qsizetype cap) {
    QStringList prompts;
    for (const QString& first : firsts) {
        for (const QString& second : seconds) {
            // Each first word is joined to every second word before the next one has its turn.
            // Firsts a, b with seconds x, y and a cap of 3 give "a x", "a y", "b x". A cap of 0 or
            // less gives nothing, as does an empty list on either side.
            if (prompts.size() >= cap) {
                return prompts;
            }
            prompts.append(first + u' ' + second);
        }
    }
    return prompts;
}

QStringList firstOf(QStringList list, qsizetype cap) {
    // A negative cap counts as 0, since a list cannot be resized below empty.
    if (list.size() > std::max<qsizetype>(cap, 0)) {
        list.resize(std::max<qsizetype>(cap, 0));
    }
    return list;
}

} // namespace

QStringList promptsFromListing(const Listing& listing, qsizetype cap) {
    QSet<QString> known = singularsOf(listing.name);
    return pairs(newWords(listing.subtitle, 4, known), titleWords(listing), cap);
}

QStringList promptsFromKeywordField(const QString& keywordField, const Listing& listing,
                                    qsizetype cap) {
    // The subtitle counts as known here too, so field words repeating it make no prompts.
    QSet<QString> known = singularsOf(listing.name + u' ' + listing.subtitle);
    return pairs(newWords(keywordField, 3, known), titleWords(listing), cap);
}

QStringList pickMainSearches(const Listing& listing, const QStringList& confirmedPrompts,
                             qsizetype cap) {
    // Entries go in from strongest claim to weakest, because the cap cuts from the end.
    QStringList entries;
    const QString rest = TextRules::splitTitle(listing.name).tail;
    if (!rest.isEmpty()) {
        entries.append(rest.toLower());
    }
    if (!listing.subtitle.isEmpty()) {
        entries.append(listing.subtitle.toLower());
    }
    for (const QString& word : titleWords(listing)) {
        entries.append(TextRules::foldPlural(word));
    }
    for (const QString& prompt : confirmedPrompts) {
        entries.append(TextForms::trimSpacesAndTabs(prompt.toLower()));
    }

    QStringList lineWords;
    for (const QString& token : TextRules::tokens(listing.oneLiner)) {
        if (!isStopWord(token) && TextForms::graphemeCount(token) >= 4) {
            lineWords.append(token);
        }
    }
    // The one-liner only tops the list up; its first pair always gets in.
    for (qsizetype i = 0; i + 1 < lineWords.size(); ++i) {
        entries.append(lineWords[i] + u' ' + lineWords[i + 1]);
        // Collecting runs past the cap because repeats are dropped only afterwards. With a cap of
        // 6 it stops at 10 entries, so up to four can fall away and still leave six. The test
        // follows the append, so one pair is added even when the list is already that long.
        if (entries.size() >= cap + 4) {
            break;
        }
    }

    QStringList searches;
    QSet<QString> seen;
    for (const QString& entry : std::as_const(entries)) {
        const QString cleaned = TextForms::collapseWhitespace(entry);
        // The folded text serves only for comparison; the first spelling, with its whitespace
        // collapsed, is what is returned.
        const QString key = TextForms::fold(cleaned);
        if (key.isEmpty() || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        searches.append(cleaned);
    }
    return firstOf(searches, cap);
}

QStringList promptsFromSeeds(const QStringList& seeds, qsizetype cap) {
    QStringList entries;
    for (const QString& seed : seeds) {
        // Seeds and their first words share the cap. With a cap of 3, "budget tracker" and "habit
        // log" give "budget tracker", "budget", "habit log", and the word "habit" is cut.
        entries.append(seed);
        const QStringList words = seed.split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty() && !isStopWord(words.first()) &&
            TextForms::graphemeCount(words.first()) >= 4) {
            entries.append(words.first());
        }
    }
    QStringList prompts;
    QSet<QString> seen;
    for (const QString& entry : std::as_const(entries)) {
        // A one-word seed would otherwise appear twice, once as the seed and once as its own first
        // word.
        const QString key = TextForms::fold(entry);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        prompts.append(entry);
    }
    return firstOf(prompts, cap);
}

} // namespace vantora
