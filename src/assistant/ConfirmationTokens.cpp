/*
 * Hands out random tokens and later checks and spends them. issue() files a grant in m_grants
 * under the new token; verify() looks the token up, takes the grant out and compares it with what
 * is about to be published. Both judge expiry by m_now, so a clock passed to the constructor
 * governs the whole life of a token.
 */
#include "assistant/ConfirmationTokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include <QRandomGenerator>

#include "platform/Clock.h"
#include "platform/ConstantTime.h"

namespace vantora {

namespace {

// Must stay a multiple of four: issue() fills 24 / 4 = 6 whole words and then copies 24 bytes out
// of them. The token shows them as 48 hex digits after its prefix.
constexpr int tokenRandomBytes = 24;

QStringList sorted(QStringList locales) {
    std::sort(locales.begin(), locales.end());
    return locales;
}

} // namespace

ConfirmationTokens::ConfirmationTokens(std::function<QDateTime()> now)
    : m_now(now ? std::move(now) : [] { return Clock::current().now(); }) {}

ConfirmationTokens::Issued ConfirmationTokens::issue(const QUuid& draftId,
                                                     const QStringList& locales,
                                                     const QString& contentHash) {
    // Tokens that are never presented leave the map only here.
    for (auto it = m_grants.begin(); it != m_grants.end();) {
        it = isLive(it.value()) ? std::next(it) : m_grants.erase(it);
    }

    std::array<quint32, tokenRandomBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray random(tokenRandomBytes, '\0');
    std::memcpy(random.data(), words.data(), tokenRandomBytes);
    const QString token = QStringLiteral("vnt_") + QString::fromLatin1(random.toHex());

    const QDateTime expires = m_now().addSecs(lifetimeSeconds);
    m_grants.insert(token, Grant{draftId, sorted(locales), contentHash, expires});
    return Issued{token, expires};
}

std::optional<ConfirmationTokens::Refusal>
ConfirmationTokens::verify(const std::optional<QString>& token, const QUuid& draftId,
                           const QStringList& locales, const QString& contentHash) {
    if (!token || token->isEmpty()) {
        return Refusal::Missing;
    }
    const std::optional<QString> stored = storedTokenMatching(*token);
    if (!stored) {
        return Refusal::Unknown;
    }
    // Taken out before the checks, so a mismatch also uses the token up and a second try gets
    // Unknown.
    const Grant grant = m_grants.take(*stored);
    if (!isLive(grant)) {
        return Refusal::Expired;
    }
    if (grant.draftId != draftId) {
        return Refusal::OtherDraft;
    }
    // Both sides are sorted, so "fr, de" matches "de, fr"; a repeated locale still counts as a
    // difference.
    if (grant.locales != sorted(locales)) {
        return Refusal::OtherLocales;
    }
    if (grant.contentHash != contentHash) {
        return Refusal::ContentChanged;
    }
    return std::nullopt;
}

bool ConfirmationTokens::isLive(const Grant& grant) const {
    // Strictly later: at exactly 300 seconds the grant has expired.
    return grant.expires > m_now();
}

std::optional<QString> ConfirmationTokens::storedTokenMatching(const QString& token) const {
    const QByteArray given = token.toUtf8();
    std::optional<QString> match;
    // Runs on after a match, so the time taken does not depend on where the match sits.
    for (auto it = m_grants.keyBegin(); it != m_grants.keyEnd(); ++it) {
        const QByteArray stored = it->toUtf8();
        if (constantTimeEquals(stored, given)) {
            match = *it;
        }
    }
    return match;
}

} // namespace vantora
