#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vantora {

// How far each word has lit up (0 plain, 1 highlighted) while the highlighted set changes: every
// word moves from where it stood when the set last changed towards its new state.
class WordHighlight {
public:
    // Takes the new set; `progress` is how far the change before it had come. Words in `atOnce`
    // start fully lit, while the others carry on from where they stood.
    void begin(const QSet<QString>& lit, double progress, const QSet<QString>& atOnce = {});
    double level(const QString& word, double progress) const;
    const QSet<QString>& lit() const { return m_lit; }

private:
    QHash<QString, double> m_from;
    QSet<QString> m_lit;
};

} // namespace vantora
