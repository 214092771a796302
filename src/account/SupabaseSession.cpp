/*
 * Turns the JSON answer of the sign-in backend into a SupabaseSession. Both tokens are required,
 * and without them decoding ends in SupabaseAuthError::unexpectedAnswer(). The lifetime and the
 * email are optional: a missing lifetime gets a default, a missing email stays empty. The relative
 * lifetime becomes a point in time here, so callers compare expiresAt with a clock.
 */
#include "account/SupabaseSession.h"

#include <algorithm>
#include <cmath>

#include "account/SupabaseAuthError.h"
#include "model/JSONValue.h"
#include "platform/Clock.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

constexpr double defaultLifetimeSeconds = 3600;
// About three centuries: keeps the date arithmetic in range whatever the backend claims.
constexpr double longestLifetimeSeconds = 1e10;

// Accepts a number or a string holding one. Missing, unreadable and non-finite values fall back to
// an hour, so the result is always finite.
double lifetimeSeconds(const JSONValue::Object& answer) {
    const auto value = answer.value(QStringLiteral("expires_in"));
    if (!value.isNumber() && !value.isString()) {
        return defaultLifetimeSeconds;
    }
    const auto seconds = value.doubleValue();
    if (!seconds || !std::isfinite(*seconds)) {
        return defaultLifetimeSeconds;
    }
    // A claim of 1e12 becomes 1e10, whose 1e13 milliseconds fit the 64-bit result of llround. A
    // negative value such as -5 is kept and yields a session that has already expired.
    return std::clamp(*seconds, -longestLifetimeSeconds, longestLifetimeSeconds);
}

std::optional<QString> emailOf(const JSONValue::Object& answer) {
    const auto user = answer.value(QStringLiteral("user"));
    if (!user.isObject()) {
        return std::nullopt;
    }
    const auto email = user.asObject().value(QStringLiteral("email"));
    if (!email.isString()) {
        return std::nullopt;
    }
    return email.asString();
}

} // namespace

SupabaseSession decodeSession(const QByteArray& body) {
    JSONValue answer;
    try {
        answer = JSONValue::fromJson(body);
    } catch (const DecodingError&) {
        // Translated so that callers see one error for a body that is not JSON and for one that
        // lacks a token.
        throw SupabaseAuthError::unexpectedAnswer();
    }
    const auto& members = answer.asObject();
    const auto access = members.value(QStringLiteral("access_token"));
    const auto refresh = members.value(QStringLiteral("refresh_token"));
    if (!answer.isObject() || !access.isString() || !refresh.isString()) {
        throw SupabaseAuthError::unexpectedAnswer();
    }
    // Scaled before rounding, so fractions of a second survive: 0.5 becomes 500 ms.
    const auto lifetimeMs = std::llround(lifetimeSeconds(members) * 1000.0);
    return SupabaseSession{
        .accessToken = access.asString(),
        .refreshToken = refresh.asString(),
        .expiresAt = Clock::current().now().addMSecs(lifetimeMs),
        .email = emailOf(members),
    };
}

} // namespace vantora
