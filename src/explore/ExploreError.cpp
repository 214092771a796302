/*
 * Builds the errors that end an exploration, each pairing a kind with a sentence for the user. The
 * constructor is private, so outside code goes through these functions, and kind and sentence
 * cannot be mismatched there.
 */
#include "explore/ExploreError.h"

namespace vantora {

ExploreError::ExploreError(Kind kind, QString sentence)
    : Error(std::move(sentence))
    , m_kind(kind) {}

// The detail is appended unchanged and must read well after the colon: "No connection." gives
// "Could not look up the app: No connection."
ExploreError ExploreError::lookup(const QString& detail) {
    return ExploreError(Kind::lookup, QStringLiteral("Could not look up the app: ") + detail);
}

ExploreError ExploreError::nothingToSearch() {
    return ExploreError(Kind::nothingToSearch,
                        QStringLiteral("Type a few words about the niche, or paste an App Store "
                                       "link."));
}

ExploreError ExploreError::nothingFound() {
    return ExploreError(Kind::nothingFound,
                        QStringLiteral("Apple shows nothing for that. Try other words, or a "
                                       "competitor's App Store link."));
}

ExploreError ExploreError::searchUnavailable() {
    return ExploreError(Kind::searchUnavailable,
                        QStringLiteral("Apple's search stopped answering. Try again in a few "
                                       "minutes."));
}

} // namespace vantora
