#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "appstore/SearchTop.h"

namespace vantora {

// One progress report of an exploration: a fixed message and, when known, how far it is.
struct ExploreProgress {
    QString message;
    std::optional<int> done;
    std::optional<int> total;
    bool operator==(const ExploreProgress&) const = default;
};

// Receivers of a run's reports; they must hand the values on without blocking the run.
using ExploreProgressSink = std::function<void(const ExploreProgress&)>;
using ExploreTopSink = std::function<void(const QString& search, const SearchTop& top)>;

} // namespace vantora
