#pragma once

#include <QString>

namespace vantora::bench {

// A store shaped like a long-standing account's: several tracked apps, each with a few runs of
// thousands of judged searches, each result about as large as a real one.
struct LargeStore {
    int apps = 3;
    int runsPerApp = 2;
    int resultsPerRun = 25'000;

    int results() const { return apps * runsPerApp * resultsPerRun; }
    // Writes the store file at the path; returns the results written.
    int build(const QString& path) const;
};

} // namespace vantora::bench
