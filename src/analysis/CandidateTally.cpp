/*
 * Gathers candidate searches in a tally keyed by their folded text, so that spellings with the
 * same key share one score and one list of origins.
 */
#include "analysis/CandidateTally.h"

#include "platform/TextForms.h"

namespace vantora {

QString candidateKey(const QString& text) {
    return TextForms::fold(TextForms::collapseWhitespace(text));
}

void addCandidate(const QString& text, double weight, const QString& origin,
                  const QSet<QString>& exclude, CandidateTally& tally) {
    const QString cleaned = TextForms::collapseWhitespace(text);
    const QString key = TextForms::fold(cleaned);
    if (key.isEmpty())
        return;
    const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    // A single excluded word rejects the whole candidate. Words are compared after folding, so the
    // set must hold folded words.
    for (const QString& word : words) {
        if (exclude.contains(word))
            return;
    }
    // The first spelling seen stays the displayed one; later ones add only weight and origin.
    if (!tally.display.contains(key))
        tally.display.insert(key, cleaned);
    tally.scores[key] += weight;
    QStringList& origins = tally.origins[key];
    if (!origins.contains(origin))
        origins.append(origin);
}

} // namespace vantora
