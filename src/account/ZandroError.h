#pragma once

#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failure of the keyword classifier; what() is the sentence shown to the user.
class ZandroError : public Error {
public:
    enum class Kind {
        Http,
        InvalidResponse,
        MissingKey,
        Unauthorized,
        Overloaded,
        SignedOut,
    };

    // The classifier answered a status that is neither success nor worth a retry.
    static ZandroError http(int status, const QString& message);
    // A successful answer that could not be read; the detail says what came.
    static ZandroError invalidResponse(const QString& detail);
    static ZandroError missingKey();
    static ZandroError unauthorized();
    // Still busy after every allowed retry.
    static ZandroError overloaded();
    // The account no longer gets tokens for this Mac.
    static ZandroError signedOut();

    Kind kind() const noexcept { return m_kind; }
    // The status of an Http failure; 0 otherwise.
    int status() const noexcept { return m_status; }
    // The message of an Http failure or the detail of an InvalidResponse; empty otherwise.
    const QString& detail() const noexcept { return m_detail; }

    friend bool operator==(const ZandroError& a, const ZandroError& b);

private:
    ZandroError(Kind kind, QString message, int status = 0, QString detail = {});

    Kind m_kind;
    int m_status;
    QString m_detail;
};

} // namespace vantora
