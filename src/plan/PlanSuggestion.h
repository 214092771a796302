#pragma once

#include <cstddef>

#include <QString>
#include <QUuid>

namespace vantora {

// A search the plan proposes to work into the title or subtitle. Identified by `id`, which is
// new each time a plan is built.
struct PlanSuggestion {
    QUuid id;
    QString text;
    // The row's composite score, 0 to 100.
    double fit = 0;
    // The headline reason from the row's explanation.
    QString why;
    // Every content word of the search is already in the title or subtitle.
    bool alreadyThere = false;

    bool operator==(const PlanSuggestion& other) const = default;
};

size_t qHash(const PlanSuggestion& suggestion, size_t seed = 0);

} // namespace vantora
