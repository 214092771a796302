/*
 * Passes status texts and counts on to the sink, and does nothing when none was given.
 */
#include "analysis/RunReporter.h"

namespace vantora {

RunReporter::RunReporter(Sink sink)
    : m_sink(std::move(sink)) {}

void RunReporter::status(const QString& message) const {
    if (m_sink) {
        m_sink(message, std::nullopt, std::nullopt);
    }
}

void RunReporter::counts(const QString& message, int done, int total) const {
    if (m_sink) {
        m_sink(message, done, total);
    }
}

// The callback holds its own copy of the sink and text, so it may outlive this reporter.
std::function<void(int done, int total)> RunReporter::batch(const QString& message) const {
    return [sink = m_sink, message](int done, int total) {
        if (sink) {
            sink(message, done, total);
        }
    };
}

} // namespace vantora
