#pragma once

#include <cstddef>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "plan/KeywordRow.h"

namespace vantora {

// Ready-made subtitles from the judged searches of one run: each fits the subtitle's limit,
// repeats no word of the title and completes as many title-placed searches as it can. Words are
// the keyword-field words; two words are the same word when their singular forms are equal.
// Pure functions, safe from any thread.
namespace SubtitleAdvisor {

// One proposed subtitle, identified by its text.
struct Proposal {
    // Words joined by single spaces, every word but a connector capitalised.
    QString text;
    // Title-placed searches the title and this subtitle cover together and the title alone does
    // not, best composite first.
    QStringList covers;
    // The composites of the covered searches summed, less 25 for each word that repeats the
    // title.
    double coveredFit = 0;
    // The words that are not connectors, in order, lower case as found.
    QStringList newWords;

    const QString& id() const { return text; }

    bool operator==(const Proposal& other) const = default;
};

size_t qHash(const Proposal& proposal, size_t seed = 0);

// The words that join phrases: "for", "with", "and", "&", "to", "of".
const QSet<QString>& connectors();
bool isConnector(const QString& word);

// The singular forms of the text's tokens that are not stop words, in order, repeats kept.
QStringList contentWords(const QString& text);
// The same words as a set.
QSet<QString> contentWordSet(const QString& text);

// The rows placed for the title or subtitle, highest composite first, ties in input order.
QList<KeywordRow> titleRows(const QList<KeywordRow>& rows);

// The title rows that need a word the title lacks: rows all of whose content words are title
// words, and rows with no content words, are left out.
QList<KeywordRow> candidateRows(const QList<KeywordRow>& rows, const QSet<QString>& titleWords);

// The rows, in input order, whose content words all lie in the set; a row with no content words
// is never covered.
QList<KeywordRow> coveredRows(const QSet<QString>& words, const QList<KeywordRow>& rows);

// `a`, then each word of `b` whose singular form neither `a` nor an earlier added word has.
QStringList mergeWords(const QStringList& a, const QStringList& b);

// The words joined by single spaces, each but a connector with its first character upper-cased.
QString displayText(const QStringList& words);

// The ending of the current subtitle from its last connector on ("for", "teachers"), lower
// case; empty when there is no connector, it ends the subtitle, or a word after it has a
// singular form in `avoid`.
QStringList subtitleTail(const QString& subtitle, const QSet<QString>& avoid);

// At most `count` proposals of at most `limit` characters, best first. When the current
// subtitle has a usable tail, one proposal that keeps it is offered if any candidate kept it.
QList<Proposal> propose(const QList<KeywordRow>& rows, const QString& title,
                        const QString& subtitle, qsizetype limit, qsizetype count);

} // namespace SubtitleAdvisor

} // namespace vantora
