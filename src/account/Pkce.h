#pragma once

#include <QString>
#include <QUrl>

namespace vantora {

// Proof of possession for the Google authorization-code exchange (PKCE, method S256).
namespace Pkce {

// 64 characters drawn uniformly and independently from the 66 unreserved URL characters, from
// the system's secure random source.
QString makeCodeVerifier();

// The SHA-256 digest of the verifier in base64url without padding (43 characters).
QString makeCodeChallenge(const QString& verifier);

// The "code" query item of the URL Google sign-in came back with. Throws
// SupabaseAuthError::oauthFailed with "Try again." when the query holds no usable code, whatever
// reason the link gives; a code in the fragment is never taken.
QString authCodeFromCallback(const QUrl& callback);

} // namespace Pkce

} // namespace vantora
