/*
 * Cuts the trimmed keyword field into pieces and marks the ones that waste characters. It first
 * gathers the singular forms of the title and subtitle words, then walks the field once from left
 * to right, taking a run of word characters or a single other character at a time. The set of
 * forms already seen grows along the walk, so of two equal words only the later one is marked as a
 * repeat.
 */
#include "ui/plan/LiveFieldMarkup.h"

#include <QSet>

#include "plan/Packer.h"
#include "platform/TextForms.h"

namespace vantora::LiveFieldMarkup {

namespace {

bool liveFieldMarkupWordCharacter(QChar character) {
    return character.isLetterOrNumber() || character == u'_';
}

bool liveFieldMarkupAllNumbers(const QString& word) {
    for (const QChar character : word) {
        if (!character.isNumber()) {
            return false;
        }
    }
    return true;
}

} // namespace

QList<Piece> pieces(const QString& field, const QString& title, const QString& subtitle) {
    const QString text = TextForms::trimWhitespaceAndNewlines(field);
    QList<Piece> result;
    if (text.isEmpty()) {
        return result;
    }
    QSet<QString> indexed;
    for (const QString& token : Packer::tokenize(title) + Packer::tokenize(subtitle)) {
        indexed.insert(Packer::singular(token));
    }
    QSet<QString> seen;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar character = text[at];
        if (liveFieldMarkupWordCharacter(character)) {
            qsizetype end = at;
            while (end < text.size() && liveFieldMarkupWordCharacter(text[end])) {
                ++end;
            }
            QString word = text.mid(at, end - at);
            bool wasted = false;
            // Words made only of numbers are neither marked nor remembered, so "2024,2024" gives
            // two pieces that both count as useful.
            if (!liveFieldMarkupAllNumbers(word)) {
                const QString lower = word.toLower();
                const QString form = Packer::singular(lower);
                wasted = Packer::isStopWord(lower) || indexed.contains(form) || seen.contains(form);
                seen.insert(form);
            }
            if (end < text.size() && text[end] == u',') {
                word += u',';
                ++end;
            }
            result.append({word, wasted});
            at = end;
            continue;
        }
        if (character == u' ') {
            // The ends of the text count as commas. In "photo, editor" the space is wasted because
            // a comma stands before it, in "photo editor" it is not, and of two spaces in a row
            // between words only the second is.
            const QChar before = at > 0 ? text[at - 1] : QChar(u',');
            const QChar after = at + 1 < text.size() ? text[at + 1] : QChar(u',');
            result.append({QString(character), before == u',' || before == u' ' || after == u','});
        } else {
            result.append({QString(character), false});
        }
        ++at;
    }
    return result;
}

} // namespace vantora::LiveFieldMarkup
