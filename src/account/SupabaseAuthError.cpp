/*
 * Builds the failures of the sign-in backend, each a kind plus the sentence the user reads. For a
 * failed HTTP answer, from() pulls a code and a message out of the JSON body, then tests status
 * and code in a fixed order where the first match wins. A rate limit also gets a waiting time,
 * looked for in the Retry-After text and then among the words of the message. The backend's own
 * message is used for that number alone and never becomes part of the sentence.
 */
#include "account/SupabaseAuthError.h"

#include <charconv>

#include <QStringList>

#include "model/JSONValue.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

// An optional sign and decimal digits, nothing else, within 64 bits.
std::optional<qint64> wholeNumber(const QString& text) {
    // Characters outside Latin-1 become "?", which is no digit.
    QByteArray ascii = text.toLatin1();
    // The sign is skipped for the digit check but a minus stays in the text: "-5" gives -5, while
    // "30s" and "1.5" give nothing.
    const qsizetype first = ascii.startsWith('+') || ascii.startsWith('-') ? 1 : 0;
    // Nothing is left after the sign, so the text was empty or a lone "+" or "-".
    if (first == ascii.size()) {
        return std::nullopt;
    }
    for (qsizetype i = first; i < ascii.size(); ++i) {
        if (ascii[i] < '0' || ascii[i] > '9') {
            return std::nullopt;
        }
    }
    // std::from_chars takes a leading minus but refuses a plus, so "+30" has to become "30" first.
    if (ascii.startsWith('+')) {
        ascii.remove(0, 1);
    }
    qint64 value = 0;
    const char* end = ascii.constData() + ascii.size();
    const auto [last, failure] = std::from_chars(ascii.constData(), end, value);
    // The digits are already checked, so what fails here is a number too large for 64 bits.
    if (failure != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

// The order of the keys is their priority. A value that is not a string is passed over, but an
// empty string counts as found and ends the search.
QString firstString(const JSONValue::Object& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto value = object.value(QString::fromLatin1(key));
        if (value.isString()) {
            return value.asString();
        }
    }
    return {};
}

// Retry-After may also hold an HTTP date, which is no whole number, so the search then moves on to
// the message. There the first word that is a number wins: "try again after 42 seconds" gives 42,
// while "42s" would not match.
std::optional<qint64> waitFrom(const std::optional<QString>& retryAfter, const QString& message) {
    if (retryAfter) {
        if (const auto seconds = wholeNumber(*retryAfter)) {
            return seconds;
        }
    }
    for (const QString& word : message.split(QChar(u' '), Qt::SkipEmptyParts)) {
        if (const auto seconds = wholeNumber(word)) {
            return seconds;
        }
    }
    return std::nullopt;
}

} // namespace

SupabaseAuthError::SupabaseAuthError(Kind kind, QString message, QString detail, int status,
                                     std::optional<qint64> waitSeconds)
    : Error(std::move(message))
    , m_kind(kind)
    , m_detail(std::move(detail))
    , m_status(status)
    , m_waitSeconds(waitSeconds) {}

SupabaseAuthError SupabaseAuthError::rateLimited(std::optional<qint64> waitSeconds) {
    // The 0 only fills the status position so that the wait can follow it; status() stays 0 even
    // when the answer was a 429.
    return SupabaseAuthError(Kind::RateLimited,
                             QStringLiteral("Wait a moment before asking for another code."), {}, 0,
                             waitSeconds);
}

SupabaseAuthError SupabaseAuthError::oauthFailed(const QString& detail) {
    return SupabaseAuthError(Kind::OAuthFailed,
                             QStringLiteral("Google sign-in didn't finish. ") + detail, detail);
}

SupabaseAuthError SupabaseAuthError::server(int status, const QString& sentence) {
    // The sentence is stored a second time as the detail, which lets operator== tell two server
    // failures with the same status apart.
    return SupabaseAuthError(Kind::Server, sentence, sentence, status);
}

SupabaseAuthError SupabaseAuthError::network(const QString& sentence) {
    return SupabaseAuthError(Kind::Network, sentence, sentence);
}

SupabaseAuthError SupabaseAuthError::invalidEmail() {
    return SupabaseAuthError(Kind::InvalidEmail,
                             QStringLiteral("Enter a full email address, like name@example.com."));
}

SupabaseAuthError SupabaseAuthError::codeRejected() {
    return SupabaseAuthError(Kind::CodeRejected,
                             QStringLiteral("That code didn't work. Check the latest email."));
}

SupabaseAuthError SupabaseAuthError::unreachable() {
    return network(
        QStringLiteral("Vantora couldn't reach its sign-in service. Check your connection."));
}

SupabaseAuthError SupabaseAuthError::unexpectedAnswer() {
    // Status 200 because the request itself succeeded and only its content was unusable;
    // decodeSession throws this for a body it cannot read as a session.
    return server(200, QStringLiteral("Sign-in returned an unexpected answer. Try again."));
}

SupabaseAuthError SupabaseAuthError::from(int status, const QByteArray& body,
                                          const std::optional<QString>& retryAfter) {
    // Stays empty when the body is not JSON. Code and message are then empty too, and the status
    // alone decides the result.
    JSONValue::Object answer;
    try {
        answer = JSONValue::fromJson(body).asObject();
    } catch (const DecodingError&) {
    }
    const QString code = firstString(answer, {"error_code", "error"});
    const QString message = firstString(answer, {"msg", "error_description", "message"});

    const auto isCode = [&code](std::initializer_list<const char*> codes) {
        for (const char* candidate : codes) {
            if (code == QLatin1String(candidate)) {
                return true;
            }
        }
        return false;
    };
    // Tested first, so a rate limit reported by code under another status still carries its wait.
    if (status == 429 || isCode({"over_email_send_rate_limit", "over_request_rate_limit"})) {
        return rateLimited(waitFrom(retryAfter, message));
    }
    // Any 403 ends here whatever its code, so the code tests below see other statuses only.
    if (status == 403 || isCode({"otp_expired", "otp_disabled"})) {
        return codeRejected();
    }
    if (isCode({"email_address_invalid", "validation_failed"})) {
        return invalidEmail();
    }
    if (isCode({"flow_state_not_found", "flow_state_expired", "bad_code_verifier"})) {
        return oauthFailed(QStringLiteral("Try again."));
    }
    // Whatever matched nothing above, for example a 500, which reads "Sign-in failed (500). Try
    // again shortly."
    return server(status, QStringLiteral("Sign-in failed (%1). Try again shortly.").arg(status));
}

// The sentence need not be compared: in each factory it follows from the kind and the detail.
bool operator==(const SupabaseAuthError& a, const SupabaseAuthError& b) {
    return a.m_kind == b.m_kind && a.m_detail == b.m_detail && a.m_status == b.m_status &&
           a.m_waitSeconds == b.m_waitSeconds;
}

} // namespace vantora
