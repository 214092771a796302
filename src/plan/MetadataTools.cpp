/*
 * Checks a listing's title, subtitle and keyword field and reports each breach as a MetadataIssue.
 * validateFields() measures the fields, then adds the findings of commaRules() and repeatRules().
 * validateMetadata() fills the gaps of a proposed change with live values, runs the same checks
 * and drops findings the change has no part in. The fields must run in the order name, subtitle,
 * keywords, since a repeat is blamed on the later field and the filter relies on that.
 */
#include "plan/MetadataTools.h"

#include <QHash>
#include <QSet>

#include "plan/Packer.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

namespace {

// The last `count` user-perceived characters of the text.
QString lastCharacters(const QString& text, qsizetype count) {
    if (count <= 0) {
        return {};
    }
    const QList<qsizetype> ends = Graphemes::ends(text);
    if (count >= ends.size()) {
        return text;
    }
    // The cut falls where the last dropped character ends, so no character is split: for "abcde"
    // and a count of 2, ends[5 - 2 - 1] is 3 and "de" remains.
    return text.sliced(ends[ends.size() - count - 1]);
}

// Expects a length above the limit. The snippet is the part that has to go: for a title of 33
// characters, its last 3.
MetadataIssue tooLongIssue(MetadataField field, const QString& value, qsizetype length) {
    const qsizetype limit = characterLimit(field);
    return MetadataIssue{
        field,
        MetadataIssue::Kind::tooLong,
        lastCharacters(value, length - limit),
        QStringLiteral("%1 has %2 characters; the limit is %3.")
            .arg(label(field))
            .arg(length)
            .arg(limit),
    };
}

// "earlier in the keyword field" for a word met before in the same field, else "in the title".
QString whereText(MetadataField first, MetadataField current) {
    const QString fieldName = label(first).toLower();
    return first == current ? QStringLiteral("earlier in the ") + fieldName
                            : QStringLiteral("in the ") + fieldName;
}

} // namespace

MetadataValidation validateFields(const std::optional<QString>& name,
                                  const std::optional<QString>& subtitle,
                                  const std::optional<QString>& keywords) {
    const QList<std::pair<MetadataField, std::optional<QString>>> entries = {
        {MetadataField::name, name},
        {MetadataField::subtitle, subtitle},
        {MetadataField::keywords, keywords},
    };
    MetadataValidation validation;
    // A field that is present but empty still gets a count of 0; only an absent one is skipped.
    for (const auto& [field, value] : entries) {
        if (!value) {
            continue;
        }
        const qsizetype length = TextForms::graphemeCount(*value);
        validation.counts.insert(field, length);
        if (length > characterLimit(field)) {
            validation.issues.append(tooLongIssue(field, *value, length));
        }
    }
    if (keywords) {
        validation.issues.append(commaRules(*keywords));
    }
    validation.issues.append(repeatRules(entries));
    return validation;
}

// Findings need all three fields, because a new title can clash with a live keyword. Each gap is
// therefore filled with the live value first, and the counts cover all three fields even if the
// change sets none.
MetadataValidation validateMetadata(const LocaleChange& change, const QString& liveName,
                                    const QString& liveSubtitle, const QString& liveKeywords) {
    MetadataValidation merged =
        validateFields(change.name.value_or(liveName), change.subtitle.value_or(liveSubtitle),
                       change.keywords.value_or(liveKeywords));
    QSet<MetadataField> setFields;
    if (change.name) {
        setFields.insert(MetadataField::name);
    }
    if (change.subtitle) {
        setFields.insert(MetadataField::subtitle);
    }
    if (change.keywords) {
        setFields.insert(MetadataField::keywords);
    }

    MetadataValidation result;
    result.counts = merged.counts;
    if (setFields.isEmpty()) {
        return result;
    }
    // Finds the earliest field the change sets. The starting value is always replaced, as at least
    // one field is set here.
    MetadataField first = MetadataField::keywords;
    for (const MetadataField field : allMetadataFields) {
        if (setFields.contains(field)) {
            first = field;
            break;
        }
    }
    for (const MetadataIssue& issue : merged.issues) {
        // With only the subtitle changed, this keeps findings on the subtitle and repeats in the
        // keyword field, but drops those on the title and a live keyword field that is too long. A
        // repeat in a later field is kept without asking which earlier field holds the word's
        // first occurrence.
        if (setFields.contains(issue.field) ||
            (MetadataIssue::isRepeat(issue.kind) && issue.field > first)) {
            result.issues.append(issue);
        }
    }
    return result;
}

const QStringList& metadataRulesText() {
    // Built once, on the first call, so the returned reference stays valid. The limits come from
    // characterLimit(), which keeps these sentences in step with the checks.
    static const QStringList rules = {
        QStringLiteral("Title (name): at most %1 characters.")
            .arg(characterLimit(MetadataField::name)),
        QStringLiteral("Subtitle: at most %1 characters.")
            .arg(characterLimit(MetadataField::subtitle)),
        QStringLiteral("Keyword field: at most %1 characters, separated by commas with no space "
                       "after a comma.")
            .arg(characterLimit(MetadataField::keywords)),
        QStringLiteral("No word repeated across the title, subtitle and keyword field, or within "
                       "the keyword field: Apple indexes each word once."),
        QStringLiteral("No plural of a word already present (for example \"prompter\" and "
                       "\"prompters\"): Apple matches both from one."),
        QStringLiteral("Words like \"app\", \"free\", \"the\" or \"for\" are ignored by Apple and "
                       "never count as repeats."),
        QStringLiteral("Metadata made for one locale is published only to that locale; every "
                       "locale needs its own, even one in the same language."),
    };
    return rules;
}

// Works on the raw pieces between commas, empty ones included. "a, b,," splits into "a", " b", ""
// and "", giving one space finding for ", b", then an empty entry ",," and a "trailing comma".
QList<MetadataIssue> commaRules(const QString& keywords) {
    const QStringList pieces = keywords.split(u',', Qt::KeepEmptyParts);
    QList<MetadataIssue> issues;
    // Starts at 1 because the first piece has no comma before it.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        // White space never lies outside the Basic Multilingual Plane, so one unit tells.
        if (piece.isEmpty() || !TextForms::isWhitespace(piece.front().unicode())) {
            continue;
        }
        const QString trimmed = TextForms::trimSpacesAndTabs(piece);
        issues.append(MetadataIssue{
            MetadataField::keywords,
            MetadataIssue::Kind::spaceAfterComma,
            QStringLiteral(", ") + trimmed,
            QStringLiteral("Remove the space after the comma before “%1”: it costs a character "
                           "and Apple ignores it.")
                .arg(trimmed),
        });
    }
    // A blank field splits into a single blank piece, which the loop below would report as a
    // trailing comma.
    if (TextForms::trimWhitespaceAndNewlines(keywords).isEmpty()) {
        return issues;
    }
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!TextForms::trimSpacesAndTabs(pieces[i]).isEmpty()) {
            continue;
        }
        const bool isLast = i == pieces.size() - 1;
        issues.append(MetadataIssue{
            MetadataField::keywords,
            MetadataIssue::Kind::emptyKeyword,
            isLast ? QStringLiteral("trailing comma") : QStringLiteral(",,"),
            isLast ? QStringLiteral(
                         "Remove the trailing comma: it costs a character and indexes nothing.")
                   : QStringLiteral("Remove the empty entry between two commas."),
        });
    }
    return issues;
}

// Walks the words in field order and compares each with the first occurrence of the same word and
// of the same singular form. With the title "photo editor" and the keywords "photos,editor",
// "photos" is a plural duplicate of "photo" and "editor" a repeated word, both reported on the
// keyword field.
QList<MetadataIssue>
repeatRules(const QList<std::pair<MetadataField, std::optional<QString>>>& entries) {
    struct FirstWord {
        QString word;
        MetadataField field;
    };
    // Holds field and word together, as in "keywords|photo", and serves both kinds of finding. In
    // "photo,photos,photos" the second "photos" adds nothing to the plural finding already made,
    // yet the same word can still be reported once in another field.
    QSet<QString> reported;
    // Both maps keep the first occurrence and are never overwritten, so messages point to the
    // earliest place.
    QHash<QString, MetadataField> firstField;
    QHash<QString, FirstWord> firstBySingular;
    QList<MetadataIssue> issues;

    for (const auto& [field, value] : entries) {
        if (!value) {
            continue;
        }
        QSet<QString> inField;
        // Words made only of numbers never come out of the tokenizer, so only stop words remain
        // to be skipped.
        for (const QString& word : Packer::tokenize(*value)) {
            if (Packer::isStopWord(word)) {
                continue;
            }
            const QString singular = Packer::singular(word);
            const QString key = rawValue(field) + u'|' + word;

            const auto earlier = firstField.constFind(word);
            // A word said twice within the title or within the subtitle is not reported; only the
            // keyword field is checked against itself.
            const bool isRepeat =
                earlier != firstField.constEnd() &&
                (*earlier != field || (field == MetadataField::keywords && inField.contains(word)));
            if (isRepeat) {
                if (!reported.contains(key)) {
                    reported.insert(key);
                    issues.append(MetadataIssue{
                        field,
                        MetadataIssue::Kind::repeatedWord,
                        word,
                        QStringLiteral("“%1” is already %2. Apple indexes each word once, so the "
                                       "repeat adds nothing.")
                            .arg(word, whereText(*earlier, field)),
                    });
                }
            } else {
                const auto sibling = firstBySingular.constFind(singular);
                // The sibling must be a different word, since an identical one is a matter for the
                // repeat test above. Two forms inside the title or inside the subtitle are let
                // through, as with repeats.
                if (sibling != firstBySingular.constEnd() && sibling->word != word &&
                    (field == MetadataField::keywords || sibling->field != field) &&
                    !reported.contains(key)) {
                    reported.insert(key);
                    issues.append(MetadataIssue{
                        field,
                        MetadataIssue::Kind::pluralDuplicate,
                        word,
                        QStringLiteral("“%1” duplicates “%2” %3. Apple matches the singular and "
                                       "plural from one of them.")
                            .arg(word, sibling->word, whereText(sibling->field, field)),
                    });
                }
            }

            // Recorded only after both tests: any earlier, a word would be found as its own
            // predecessor, and an insert could invalidate the iterators that the messages read.
            inField.insert(word);
            if (!firstField.contains(word)) {
                firstField.insert(word, field);
            }
            if (!firstBySingular.contains(singular)) {
                firstBySingular.insert(singular, FirstWord{word, field});
            }
        }
    }
    return issues;
}

} // namespace vantora::MetadataTools
