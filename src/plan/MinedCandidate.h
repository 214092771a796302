#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// A search mined from store texts near the app, with how strongly they back it.
struct MinedCandidate {
    // The first written form met for it, white space collapsed.
    QString text;
    // Summed weights of its occurrences plus the description bonus, to the nearest thousandth.
    double score = 0;
    // Distinct labels ("title:", "desc:", "hint:" and what gave it) in the order first met.
    QStringList origins;
};

} // namespace vantora
