#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora {

// Word rules of the analysis side: candidate mining, brand words and the own-brand test.
// Whatever builds or checks a title, subtitle or keyword field uses the Packer's words instead;
// words of the two never mix. Pure functions and constant tables, safe from any thread.
namespace TextRules {

// Function words of English, Portuguese and Spanish; exact, case-sensitive membership.
const QSet<QString>& stopWords();
// Words that name a kind of company rather than a brand ("inc", "labs", ...).
const QSet<QString>& companySuffixes();
// Generic words of app names ("app", "free", "aplicación", ...); exact, case-sensitive.
const QSet<QString>& genericAppWords();
// Lower-case fragments that mark a description line as legal, store or social-media text.
const QStringList& boilerplateMarkers();

// A separator between an app's name and its tagline ("Lumo – Photo Editor").
const QRegularExpression& titleSeparators();
// Anything that makes a text read like an app title or a web address rather than a search.
const QRegularExpression& connectorPattern();
// One or more line feeds or carriage returns.
const QRegularExpression& lineBreaks();
// One or more phrase-breaking punctuation characters.
const QRegularExpression& phraseBreaks();

// Lower-case words made of letters only, in text order, duplicates kept; a run that holds a
// number or "_" is dropped whole ("mp3", "retouch_pro").
QStringList tokens(const QString& text);

// Plural to singular without touching case: "stories" -> "story", "games" -> "game".
QString foldPlural(const QString& word);

// The text lower-cased, split at spaces, every word folded, joined with single spaces.
QString foldPlurals(const QString& text);

// The word case- and diacritic-folded, then plural-folded: the form under which mined,
// prompted and ranked words are the same word.
QString singular(const QString& word);

// The pieces between the pattern's matches, empty ones kept; after `limit` pieces the rest of
// the text stays whole, so a limit L gives at most L + 1 pieces.
QStringList split(const QString& text, const QRegularExpression& pattern,
                  std::optional<qsizetype> limit = std::nullopt);

struct TitleParts {
    QString head;
    QString tail; // empty when the name has no separator
    bool operator==(const TitleParts&) const = default;
};

// An app name split at its first title separator into name and tagline.
TitleParts splitTitle(const QString& name);

// The folded, lower-case words that stand for the app's brand: the name's head words of three
// characters or more and the seller's words of four or more that are no company suffix.
QSet<QString> brandWords(const QString& name, const QString& seller);

// Whether the words may stand as a candidate search.
bool isUsablePhrase(const QStringList& words);

// Every usable run of 1 to maxWords words within one phrase of the text's non-boilerplate
// lines, joined by single spaces, with how many times it occurs.
QHash<QString, int> phrases(const QString& text, int maxWords);

} // namespace TextRules

// The short brand name shown for an app: the name before its first dash, colon or bar.
QString brandPart(const QString& name);

} // namespace vantora
