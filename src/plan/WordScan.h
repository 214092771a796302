#pragma once

#include <QList>
#include <QString>

namespace vantora {

// The character walk that both word pipelines start from; each pipeline then keeps the runs its
// own rules allow, so the two never share a finished word.
namespace WordScan {

// One run of letters, numbers and "_" from a lower-cased text, with what its characters are.
struct Run {
    QString text;       // lower case, canonically composed
    bool hasNumber;     // some character has a Unicode numeric value
    bool allNumbers;    // every character has one
    bool hasUnderscore; // some character is "_"
};

// Lower-cases the text (full mapping, no locale) and splits it into runs of user-perceived
// characters that are letters (Alphabetic), numbers (any numeric value) or "_"; every other
// character ends a run. Runs come in text order, none empty.
QList<Run> runs(const QString& text);

// Whether the word's last user-perceived characters are exactly the ASCII letters of the suffix
// (a suffix glued to the character before it does not count).
bool endsWithCharacters(const QString& word, QStringView asciiSuffix);

} // namespace WordScan

} // namespace vantora
