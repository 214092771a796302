/*
 * Turns texts into numbered words through three caches that only grow. A lookup goes from whole
 * text to token to singular form, and a miss at each level fills that level's cache.
 */
#include "plan/PlanWords.h"

#include "plan/Packer.h"

namespace vantora {

QList<PlanWord> PlanWords::of(const QString& text) {
    const auto found = m_texts.constFind(text);
    if (found != m_texts.cend()) {
        return *found;
    }
    QList<PlanWord> words;
    for (const QString& token : Packer::tokenize(text)) {
        words.append(word(token));
    }
    m_texts.insert(text, words);
    return words;
}

QSet<int> PlanWords::forms(const QString& text) {
    QSet<int> result;
    for (const PlanWord& token : of(text)) {
        result.insert(token.form);
    }
    return result;
}

int PlanWords::formOf(const QString& singular) {
    const auto found = m_forms.constFind(singular);
    if (found != m_forms.cend()) {
        return *found;
    }
    // The size before the insert is the next free number, so forms count 0, 1, 2 in order of first
    // sight. Removing an entry would let a number be given out twice.
    const int form = int(m_forms.size());
    m_forms.insert(singular, form);
    return form;
}

PlanWord PlanWords::word(const QString& token) {
    const auto found = m_words.constFind(token);
    if (found != m_words.cend()) {
        return *found;
    }
    // Ids and forms are counted separately, so an id and a form with the same number have nothing
    // to do with each other.
    const PlanWord made{token, int(m_words.size()), formOf(Packer::singular(token)),
                        Packer::isStopWord(token)};
    m_words.insert(token, made);
    return made;
}

} // namespace vantora
