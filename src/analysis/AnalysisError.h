#pragma once

#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failure of a keyword analysis run; what() is the sentence shown for the failed run.
class AnalysisError : public Error {
public:
    enum class Kind {
        Listing,
        AllFailed,
        NoKeywords,
    };

    // The app's listing could not be read; the message says why.
    static AnalysisError listing(const QString& message);
    // Not one search could be judged; the message is one of the failures.
    static AnalysisError allFailed(const QString& message);
    // The run had no search to judge at all.
    static AnalysisError noKeywords();

    Kind kind() const noexcept { return m_kind; }
    // The message a Listing or AllFailed failure carries; empty for NoKeywords.
    const QString& detail() const noexcept { return m_detail; }

private:
    AnalysisError(Kind kind, QString sentence, QString detail = {});

    Kind m_kind;
    QString m_detail;
};

} // namespace vantora
