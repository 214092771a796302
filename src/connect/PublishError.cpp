/*
 * Turns the reasons a publish can fail into errors that carry a finished sentence for the user
 * together with the raw values behind it. Each named factory fixes the kind and the wording;
 * from() maps an arbitrary caught exception onto these factories. Sentences are mostly joined by
 * concatenation, so a "%1" inside a user's or the service's text is not mistaken for a
 * placeholder.
 */
#include "connect/PublishError.h"

#include "connect/ASCError.h"
#include "connect/ASCWriteTargets.h"

namespace vantora {

PublishError::PublishError(Kind kind, QString sentence, QString text, QString second)
    : Error(std::move(sentence))
    , m_kind(kind)
    , m_text(std::move(text))
    , m_second(std::move(second)) {}

// The sentence shows the state in words, such as "in review", while the error keeps the raw
// "IN_REVIEW" as its second value for code that needs to compare it.
PublishError PublishError::versionInReview(const QString& version, const QString& state) {
    return {Kind::versionInReview,
            QStringLiteral("Version ") + version + QStringLiteral(" is with Apple (") +
                ASCMetadataWriter::stateWords(state) +
                QStringLiteral("), which locks its metadata until review ends. Vantora never "
                               "changes it, the live version or a submission."),
            version, state};
}

PublishError PublishError::versionExists(const QString& version) {
    return {Kind::versionExists,
            QStringLiteral("Version ") + version +
                QStringLiteral(" can already be edited; write to it instead of creating another."),
            version};
}

// Only builds the error; deciding whether the text is a version number is left to the caller.
PublishError PublishError::badVersionString(const QString& text) {
    return {Kind::badVersionString,
            QStringLiteral("“") + text +
                QStringLiteral("” is not a version number. Use digits separated by dots, such as "
                               "2.4 or 2.4.1."),
            text};
}

// One issue reads "1 rule is broken." and three read "3 rules are broken.", followed by all their
// messages in order. The issues themselves are stored as well, so a caller need not take the
// sentence apart.
PublishError PublishError::invalid(const QList<MetadataIssue>& issues) {
    QStringList messages;
    for (const MetadataIssue& issue : issues) {
        messages.append(issue.message);
    }
    const QString count = issues.size() == 1 ? QStringLiteral("1 rule is")
                                             : QStringLiteral("%1 rules are").arg(issues.size());
    PublishError error(Kind::invalid, QStringLiteral("Nothing was written: ") + count +
                                          QStringLiteral(" broken. ") + messages.join(u' '));
    error.m_issues = issues;
    return error;
}

// The refused locales go into their own list and the plan's locale into the second value; the
// first text stays empty.
PublishError PublishError::ineligibleLocales(const QStringList& locales,
                                             const QString& planLocale) {
    PublishError error(Kind::ineligibleLocales,
                       QStringLiteral("Nothing was written: ") +
                           locales.join(QStringLiteral(", ")) +
                           QStringLiteral(" can't receive fields made for ") + planLocale +
                           QStringLiteral(". Each locale is written only from its own Plan or "
                                          "draft."),
                       QString(), planLocale);
    error.m_locales = locales;
    return error;
}

PublishError PublishError::apple(const QString& message) {
    return {Kind::apple, QStringLiteral("App Store Connect refused it: ") + message, message};
}

// The message serves unchanged as both the sentence and the stored text.
PublishError PublishError::other(const QString& message) {
    return {Kind::other, message, message};
}

PublishError PublishError::notConnected() {
    return {Kind::notConnected, QStringLiteral("App Store Connect is not connected. Connect a key "
                                               "in Settings → App Store Connect.")};
}

PublishError PublishError::keyCannotWrite() {
    return {Kind::keyCannotWrite,
            QStringLiteral(
                "This App Store Connect key can read but not change metadata. Writing needs a "
                "key with the App Manager or Admin role: create one under Users and "
                "Access → Integrations, then connect it in Settings → App Store "
                "Connect.")};
}

PublishError PublishError::noEditableVersion() {
    return {Kind::noEditableVersion,
            QStringLiteral(
                "There is no version being prepared in App Store Connect, only the live one. "
                "Apple only lets you change the title, subtitle and keywords on a version you "
                "are preparing; they go live when Apple releases it. Create one in Vantora's "
                "review screen, which asks for the version number, or in App Store Connect. "
                "Vantora never changes the live version.")};
}

PublishError PublishError::nothingToWrite() {
    return {Kind::nothingToWrite,
            QStringLiteral("Nothing to write: App Store Connect already has these values.")};
}

// Rethrows the stored exception so that its type can be told apart by the handlers. The first
// matching handler wins, so they must stay ordered from specific to general: with Error ahead of
// PublishError, the kind and the stored values would be lost.
PublishError PublishError::from(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PublishError& error) {
        // Already the right type, so it passes through with its kind and details, and calling
        // from() on its own result changes nothing.
        return error;
    } catch (const ASCError& error) {
        if (error.kind() == ASCError::Kind::forbidden) {
            return keyCannotWrite();
        }
        // Status 409 or 422 means that the service understood the request but rejected it, so its
        // own explanation is shown. Other HTTP failures, such as a 500, fall through to other().
        if (error.kind() == ASCError::Kind::http &&
            (error.status() == 409 || error.status() == 422)) {
            // The fallback begins in lower case because apple() places it after a colon.
            return apple(error.detail().isEmpty()
                             ? QStringLiteral("the request conflicts with the version's state.")
                             : error.detail());
        }
        return other(error.message());
    } catch (const Error& error) {
        return other(error.message());
    } catch (const std::exception& error) {
        return other(QString::fromUtf8(error.what()));
    } catch (...) {
        // Something that is not a std::exception offers no message to read, so a fixed sentence
        // stands in.
        return other(QStringLiteral("An unexpected error occurred."));
    }
}

} // namespace vantora
