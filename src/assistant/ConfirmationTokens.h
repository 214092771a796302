#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace vantora {

// Single-use tokens that bind an assistant's publish confirmation to the exact draft, locales
// and content the user was shown, for a few minutes. Kept in memory only; main thread only.
class ConfirmationTokens {
public:
    struct Grant {
        QUuid draftId;
        // Sorted ascending.
        QStringList locales;
        QString contentHash;
        QDateTime expires;
    };

    // Why a confirmation was refused; the caller words the message.
    enum class Refusal { Missing, Unknown, Expired, OtherDraft, OtherLocales, ContentChanged };

    struct Issued {
        QString token;
        QDateTime expires;
    };

    static constexpr int lifetimeSeconds = 300;

    // The clock defaults to the program's current clock.
    explicit ConfirmationTokens(std::function<QDateTime()> now = {});

    Issued issue(const QUuid& draftId, const QStringList& locales, const QString& contentHash);
    // Nothing when accepted. A token that names a grant is spent whatever the outcome.
    std::optional<Refusal> verify(const std::optional<QString>& token, const QUuid& draftId,
                                  const QStringList& locales, const QString& contentHash);
    bool isLive(const Grant& grant) const;

private:
    // The stored token equal to the given one, compared in constant time so that answer timing
    // tells nothing about how much of a guess was right.
    std::optional<QString> storedTokenMatching(const QString& token) const;

    QMap<QString, Grant> m_grants;
    std::function<QDateTime()> m_now;
};

} // namespace vantora
