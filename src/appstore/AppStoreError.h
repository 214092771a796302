#pragma once

#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failure of the public App Store client; what() is the sentence shown to the user.
class AppStoreError : public Error {
public:
    enum class Kind {
        InvalidReference,
        NotFound,
        Http,
        Throttled,
        Network,
    };

    // The text given could not be read as an app reference.
    static AppStoreError invalidReference(const QString& text);
    // The lookup service knows no app of that id in that storefront.
    static AppStoreError notFound(const QString& appId, const QString& storefront);
    // The service answered a status other than success for what was asked.
    static AppStoreError http(int status, const QString& subject);
    // The service kept throttling the search or suggestion request.
    static AppStoreError throttled(const QString& term);
    // Any other failure, with its complete message.
    static AppStoreError network(const QString& message);

    Kind kind() const noexcept { return m_kind; }
    // The HTTP status of an Http failure; 0 otherwise.
    int status() const noexcept { return m_status; }
    // The text, id, term or prefix the failure names.
    const QString& subject() const noexcept { return m_subject; }

private:
    AppStoreError(Kind kind, QString message, QString subject, int status = 0);

    Kind m_kind;
    QString m_subject;
    int m_status;
};

} // namespace vantora
