/*
 * Builds the prompts sent to autocomplete: from typed words, from an app's name, by widening base
 * prompts, and from suggestions already received. Each builder appends its most valuable prompts
 * first and hands the list to cleanPrompts, which drops blanks and repeats and cuts it at the
 * limit. The order of appending therefore decides what survives. A trailing space is part of a
 * prompt and has to be kept through these steps.
 */
#include "explore/ExplorePrompts.h"

#include <algorithm>

#include <QSet>

#include "explore/ExploreWords.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora::Explore {

namespace {

constexpr QStringView kLetters = u"abcdefghijklmnopqrstuvwxyz";

} // namespace

// The limit counts kept prompts, not input: with a limit of 2, "rain", "Rain", "snow" gives "rain"
// and "snow". A limit of 0 gives an empty list.
QStringList cleanPrompts(const QStringList& prompts, qsizetype limit) {
    QStringList kept;
    QSet<QString> keys;
    for (const QString& prompt : prompts) {
        if (kept.size() >= limit) {
            break;
        }
        QString form = TextForms::collapseWhitespace(prompt);
        // "rain " asks the store for what follows the word, so it stays apart from "rain".
        if (prompt.endsWith(u' ')) {
            form += u' ';
        }
        const QString key = TextForms::fold(form);
        // The key is trimmed only for the blank test; the set holds it with its trailing space, as
        // trimming there would merge "rain " with "rain".
        if (key.trimmed().isEmpty() || keys.contains(key)) {
            continue;
        }
        keys.insert(key);
        kept.append(form);
    }
    return kept;
}

QStringList promptsFromWords(const QString& text, qsizetype limit) {
    const QString phrase = ExploreWords::lowerPhrase(text);
    const QStringList tokens = TextRules::tokens(phrase);
    QStringList prompts;
    // Longer texts are not asked as a whole, but still yield pairs and single words below.
    if (!phrase.isEmpty() && tokens.size() <= 4) {
        prompts.append(phrase);
    }
    QStringList content;
    for (const QString& token : tokens) {
        if (ExploreWords::isContentWord(token)) {
            content.append(token);
        }
    }
    // Pairs join neighbours in the filtered list, so two words may meet that had a dropped word
    // between them. Three content words a, b, c give "a b" and "b c"; fewer than two give no pair.
    for (qsizetype i = 1; i < content.size(); ++i) {
        prompts.append(content[i - 1] + u' ' + content[i]);
    }
    for (const QString& word : std::as_const(content)) {
        prompts.append(TextRules::singular(word));
    }
    return cleanPrompts(prompts, limit);
}

QStringList promptsFromName(const QString& name, qsizetype limit) {
    const TextRules::TitleParts parts = TextRules::splitTitle(name);
    QStringList prompts;
    if (!parts.tail.isEmpty()) {
        prompts.append(parts.tail.toLower());
    }
    // The head is used only when the name has no tail. In that case just its single words are
    // asked, not the head as a phrase.
    const QString source = parts.tail.isEmpty() ? parts.head : parts.tail;
    for (const QString& token : TextRules::tokens(source)) {
        if (ExploreWords::isContentWord(token)) {
            prompts.append(TextRules::singular(token));
        }
    }
    return cleanPrompts(prompts, limit);
}

// For the single base "rain alarm" with broad set, this makes the base, the same with a trailing
// space, "rain" and 26 letter prompts: 29 before cleaning.
QStringList expandHints(const QStringList& bases, bool broad, qsizetype limit) {
    if (bases.isEmpty()) {
        return {};
    }
    QStringList prompts;
    for (qsizetype i = 0; i < bases.size(); ++i) {
        const QString& base = bases[i];
        // The first base is kept even as a single word; later single words are asked only in a
        // broad run.
        if (i > 0 && !broad && !base.contains(u' ')) {
            continue;
        }
        prompts.append(base);
        if (ExploreWords::spaceWords(base).size() < 4) {
            prompts.append(base + u' ');
        }
    }
    if (broad) {
        for (const QString& base : bases) {
            const QStringList words = ExploreWords::spaceWords(base);
            if (!words.isEmpty() && ExploreWords::isContentWord(words.first())) {
                prompts.append(words.first());
            }
        }
    }
    const QString& first = bases.first();
    // Letter prompts come last, so a tight limit cuts them first. They are made for the first base
    // alone, which keeps the list from growing by 26 for each base.
    if (ExploreWords::spaceWords(first).size() <= 3) {
        for (QChar letter : kLetters) {
            prompts.append(first + u' ' + letter);
        }
    }
    return cleanPrompts(prompts, limit);
}

QStringList followUpPrompts(const QList<HintGroup>& groups, const QStringList& seeds,
                            qsizetype limit) {
    // Follow-ups must share a word with the seeds, or suggestions could lead away from the subject
    // step by step. Without content words in the seeds there are no anchors, and the result is
    // empty.
    QSet<QString> anchors;
    for (const QString& seed : seeds) {
        for (const QString& token : TextRules::tokens(seed)) {
            if (ExploreWords::isContentWord(token)) {
                anchors.insert(TextForms::fold(token));
            }
        }
    }
    QSet<QString> asked;
    for (const HintGroup& group : groups) {
        asked.insert(TextForms::fold(group.prompt));
    }

    QStringList prompts;
    for (const HintGroup& group : groups) {
        for (const QString& suggestion : group.suggestions) {
            if (TextRules::connectorPattern().match(suggestion).hasMatch()) {
                continue;
            }
            const QStringList tokens = TextRules::tokens(suggestion);
            // At most three words, which leaves room for the store to add another.
            if (tokens.isEmpty() || tokens.size() > 3) {
                continue;
            }
            const bool anchored =
                std::any_of(tokens.cbegin(), tokens.cend(),
                            [&](const QString& t) { return anchors.contains(TextForms::fold(t)); });
            if (!anchored) {
                continue;
            }
            const QString prompt = suggestion.toLower() + u' ';
            // The space counts in this comparison: an earlier prompt "rain" does not stop "rain ",
            // but an earlier "rain " does. Repeats among the new prompts are left to cleanPrompts.
            if (!asked.contains(TextForms::fold(prompt))) {
                prompts.append(prompt);
            }
        }
    }
    return cleanPrompts(prompts, limit);
}

} // namespace vantora::Explore
