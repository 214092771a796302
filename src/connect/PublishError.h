#pragma once

#include <exception>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/MetadataIssue.h"
#include "platform/Error.h"

namespace vantora {

// A failure of publishing listing fields to App Store Connect; what() is the sentence the user
// sees, made from the payloads, which are kept as given.
class PublishError : public Error {
public:
    enum class Kind {
        versionInReview,
        versionExists,
        badVersionString,
        invalid,
        ineligibleLocales,
        apple,
        other,
        notConnected,
        keyCannotWrite,
        noEditableVersion,
        nothingToWrite
    };

    static PublishError versionInReview(const QString& version, const QString& state);
    static PublishError versionExists(const QString& version);
    static PublishError badVersionString(const QString& text);
    static PublishError invalid(const QList<MetadataIssue>& issues);
    static PublishError ineligibleLocales(const QStringList& locales, const QString& planLocale);
    static PublishError apple(const QString& message);
    static PublishError other(const QString& message);
    static PublishError notConnected();
    static PublishError keyCannotWrite();
    static PublishError noEditableVersion();
    static PublishError nothingToWrite();

    // Any failure in the user's words: a PublishError as it is, a refused key as keyCannotWrite,
    // a conflict (409, 422) as apple, everything else as other with its own sentence.
    static PublishError from(std::exception_ptr failure);

    Kind kind() const noexcept { return m_kind; }
    // versionInReview and versionExists: the version; badVersionString: the text given.
    const QString& version() const noexcept { return m_text; }
    // versionInReview: the state as App Store Connect writes it.
    const QString& state() const noexcept { return m_second; }
    // apple and other: the message.
    const QString& text() const noexcept { return m_text; }
    const QList<MetadataIssue>& issues() const noexcept { return m_issues; }
    const QStringList& locales() const noexcept { return m_locales; }
    const QString& planLocale() const noexcept { return m_second; }

    bool operator==(const PublishError& other) const {
        return m_kind == other.m_kind && m_text == other.m_text && m_second == other.m_second &&
               m_issues == other.m_issues && m_locales == other.m_locales;
    }

private:
    PublishError(Kind kind, QString sentence, QString text = {}, QString second = {});

    Kind m_kind;
    QString m_text;
    QString m_second;
    QList<MetadataIssue> m_issues;
    QStringList m_locales;
};

} // namespace vantora
