#pragma once

#include <QString>

#include "platform/Error.h"

namespace vantora {

// Why an exploration ended without results; what() is the sentence shown for it.
class ExploreError : public Error {
public:
    enum class Kind {
        lookup,
        nothingToSearch,
        nothingFound,
        searchUnavailable,
    };

    // The app could not be looked up; the detail is the lookup failure's own sentence.
    static ExploreError lookup(const QString& detail);
    static ExploreError nothingToSearch();
    static ExploreError nothingFound();
    static ExploreError searchUnavailable();

    Kind kind() const noexcept { return m_kind; }

private:
    ExploreError(Kind kind, QString sentence);

    Kind m_kind;
};

} // namespace vantora
