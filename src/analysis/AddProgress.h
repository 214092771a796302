#pragma once

#include <QString>

namespace vantora {

// How far judging searches the user added to a run has come.
struct AddProgress {
    enum class Step { ReadingResults, Judging };

    Step step = Step::ReadingResults;
    int done = 0;
    int total = 0;

    // "Reading Apple's results, 3 of 10" or "Judging, 3 of 10".
    QString text() const;

    bool operator==(const AddProgress& other) const = default;
};

} // namespace vantora
