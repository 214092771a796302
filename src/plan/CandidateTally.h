#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora {

// The running sums of one mining pass, by candidate key (white space collapsed, diacritics
// folded, lower-cased), so that one search written several ways is counted once.
struct CandidateTally {
    QHash<QString, double> scores;
    QHash<QString, QStringList> origins;
    // The first written form added under each key.
    QHash<QString, QString> display;
};

// The candidate key of a text; plurals stay apart ("sleep sound" and "sleep sounds").
QString candidateKey(const QString& text);

// Adds one sighting under a key: the first form stays, the weight adds up, the origin is listed
// once.
void recordSighting(const QString& key, const QString& form, double weight, const QString& origin,
                    CandidateTally& tally);

// Adds one occurrence of a text, unless its key is empty or holds one of the excluded words.
void addCandidate(const QString& text, double weight, const QString& origin,
                  const QSet<QString>& exclude, CandidateTally& tally);

} // namespace vantora
