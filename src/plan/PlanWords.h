#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace vantora {

// One token of a listing text with what the keyword-field rules ask of it.
struct PlanWord {
    QString text; // as Packer::tokenize gives it
    int id;       // the same for the same text
    int form;     // the same for the same singular form (Packer::singular)
    bool isStop;  // Packer::isStopWord of it
};

// The keyword-field words of the texts one plan looks at. A plan meets the same few hundred
// searches in several passes; each text is tokenized once and each word folded once, and the
// passes compare small numbers that stand for words and singular forms instead of hashing the
// same short strings again and again. Every answer is the one Packer's own functions give.
// Not shared between threads.
class PlanWords {
public:
    // The tokens of the text, in order, duplicates kept.
    QList<PlanWord> of(const QString& text);

    // The numbers of the singular forms of all tokens of the text, stop words included.
    QSet<int> forms(const QString& text);

    // The number that stands for a singular form.
    int formOf(const QString& singular);

private:
    PlanWord word(const QString& token);

    QHash<QString, QList<PlanWord>> m_texts;
    QHash<QString, PlanWord> m_words;
    QHash<QString, int> m_forms;
};

} // namespace vantora
