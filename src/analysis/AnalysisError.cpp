/*
 * Builds the failures of a run with their full sentences. Where there is a cause, it is also kept
 * bare in the detail, so that code can read it without taking the sentence apart.
 */
#include "analysis/AnalysisError.h"

namespace vantora {

AnalysisError::AnalysisError(Kind kind, QString sentence, QString detail)
    : Error(std::move(sentence))
    , m_kind(kind)
    , m_detail(std::move(detail)) {}

AnalysisError AnalysisError::listing(const QString& message) {
    return {Kind::Listing, QStringLiteral("Could not fetch the listing: ") + message, message};
}

AnalysisError AnalysisError::allFailed(const QString& message) {
    return {Kind::AllFailed, QStringLiteral("Every keyword failed to judge: ") + message, message};
}

AnalysisError AnalysisError::noKeywords() {
    return {Kind::NoKeywords,
            QStringLiteral("No keywords to judge. Enable competitor mining or add some.")};
}

} // namespace vantora
