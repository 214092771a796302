#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace vantora {

// Where a keyword analysis sends its status texts and (done, total) counts. The sink is called
// on the run's thread and must return at once; an owner that may go away before the run ends
// hands in a sink that holds it weakly, so the run never keeps a pointer to it.
class RunReporter {
public:
    using Sink =
        std::function<void(const QString& message, std::optional<int> done, std::optional<int> total)>;

    RunReporter() = default;
    explicit RunReporter(Sink sink);

    // A status text without counts.
    void status(const QString& message) const;
    // A status text with its counts.
    void counts(const QString& message, int done, int total) const;
    // A progress callback for a batch that reports the same text with each finished item.
    std::function<void(int done, int total)> batch(const QString& message) const;

private:
    Sink m_sink;
};

} // namespace vantora
