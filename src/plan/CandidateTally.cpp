/*
 * Sums weighted sightings of candidate texts: addCandidate derives the key and filters it, and
 * recordSighting updates the caller's tally, creating a key's entries on first sight.
 */
#include "plan/CandidateTally.h"

#include "platform/TextForms.h"

namespace vantora {

QString candidateKey(const QString& text) {
    return TextForms::fold(TextForms::collapseWhitespace(text));
}

void addCandidate(const QString& text, double weight, const QString& origin,
                  const QSet<QString>& exclude, CandidateTally& tally) {
    const QString cleaned = TextForms::collapseWhitespace(text);
    const QString key = TextForms::fold(cleaned);
    if (key.isEmpty()) {
        return;
    }
    // The match is by whole word of the folded key, so `exclude` must hold folded words: "sleep"
    // keeps out "Sleep Sounds" but not "sleeping".
    const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (exclude.contains(word)) {
            return;
        }
    }
    recordSighting(key, cleaned, weight, origin, tally);
}

void recordSighting(const QString& key, const QString& form, double weight, const QString& origin,
                    CandidateTally& tally) {
    if (!tally.display.contains(key)) {
        tally.display.insert(key, form);
    }
    tally.scores[key] += weight;
    QStringList& origins = tally.origins[key];
    if (!origins.contains(origin)) {
        origins.append(origin);
    }
}

} // namespace vantora
