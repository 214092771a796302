/*
 * Sorts the words of a competitor's name into chips by comparing them with the user's searches and
 * listing. Both sides are reduced to the form Packer::singular gives before they are compared, so
 * differing forms of a word can match. Words the searches use but the listing lacks are also
 * collected for missingSentence.
 */
#include "ui/competitors/CompetitorTitleWords.h"

#include "plan/Packer.h"
#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

CompetitorTitleWords CompetitorTitleWords::of(const QString& trackName,
                                              const QStringList& searchTexts,
                                              const QStringList& listing) {
    // Brand words are taken from the competitor's name itself and skipped below, as they are no
    // search words the user could adopt.
    const QSet<QString> brand = TextRules::brandWords(trackName, QString());
    const QSet<QString>& stops = Packer::stopWords();
    QSet<QString> searchForms;
    for (const QString& text : searchTexts) {
        for (const QString& token : Packer::tokenize(text)) {
            searchForms.insert(Packer::singular(token));
        }
    }
    QSet<QString> listingForms;
    for (const QString& text : listing) {
        for (const QString& token : Packer::tokenize(text)) {
            listingForms.insert(Packer::singular(token));
        }
    }
    CompetitorTitleWords result;
    QSet<QString> seen;
    for (const QString& token : Packer::tokenize(trackName)) {
        const QString folded = TextForms::fold(token);
        // Stop words are tested both as written and folded, so an accented or capital spelling
        // does not slip through; brand words are tested folded only.
        if (stops.contains(token) || stops.contains(folded) || brand.contains(folded)) {
            continue;
        }
        const QString form = Packer::singular(token);
        // Compares forms, not spellings, so of two words with one form just the first becomes a
        // chip.
        if (seen.contains(form)) {
            continue;
        }
        seen.insert(form);
        WordChipKind kind = WordChipKind::of(WordChipKind::Role::search);
        // The listing is tested first: a word found in both the listing and the searches is
        // shared, not a gap, and stays out of missing. A word in neither keeps the plain search
        // kind.
        if (listingForms.contains(form)) {
            kind = WordChipKind::of(WordChipKind::Role::shared);
        } else if (searchForms.contains(form)) {
            kind = WordChipKind::of(WordChipKind::Role::gap);
            result.missing.append(token);
        }
        // The chip shows the word as tokenized; the reduced form serves comparison only.
        result.words.append({token, kind});
    }
    return result;
}

QString CompetitorTitleWords::missingSentence() const {
    // Meant for a non-empty missing list; without words only the introduction and the full stop
    // remain.
    return QStringLiteral("Words your searches use that your listing does not: ") +
           missing.join(QStringLiteral(", ")) + u'.';
}

} // namespace vantora
