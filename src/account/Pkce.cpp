#include "account/Pkce.h"

#include <optional>
#include <utility>

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include "account/SupabaseAuthError.h"

namespace vantora::Pkce {

namespace {

constexpr int verifierLength = 64;
constexpr char verifierCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
constexpr quint32 verifierCharacterCount = sizeof(verifierCharacters) - 1;

// Name and value of one query item; the value is absent when the item has no "=".
using QueryItem = std::pair<QString, std::optional<QString>>;

QList<QueryItem> queryItems(const QString& encoded) {
    QList<QueryItem> items;
    for (const QString& piece : encoded.split(QChar(u'&'))) {
        const qsizetype equals = piece.indexOf(QChar(u'='));
        if (equals < 0) {
            items.append({QUrl::fromPercentEncoding(piece.toUtf8()), std::nullopt});
        } else {
            items.append({QUrl::fromPercentEncoding(piece.left(equals).toUtf8()),
                          QUrl::fromPercentEncoding(piece.mid(equals + 1).toUtf8())});
        }
    }
    return items;
}

const QueryItem* firstNamed(const QList<QueryItem>& items, const QString& name) {
    for (const auto& item : items) {
        if (item.first == name) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

QString makeCodeVerifier() {
    // Draws above the largest multiple of 66 are thrown away, so every character is equally
    // likely.
    constexpr quint64 range = quint64(1) << 32;
    constexpr quint32 limit = quint32(range - range % verifierCharacterCount);
    auto* random = QRandomGenerator::system();
    QString verifier;
    verifier.reserve(verifierLength);
    while (verifier.size() < verifierLength) {
        const quint32 draw = random->generate();
        if (draw < limit) {
            verifier.append(QChar::fromLatin1(verifierCharacters[draw % verifierCharacterCount]));
        }
    }
    return verifier;
}

QString makeCodeChallenge(const QString& verifier) {
    const QByteArray digest =
        QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString authCodeFromCallback(const QUrl& callback) {
    QList<QueryItem> items;
    if (callback.isValid() && callback.hasQuery()) {
        items = queryItems(callback.query(QUrl::FullyEncoded));
    }
    if (const auto* code = firstNamed(items, QStringLiteral("code"))) {
        if (code->second && !code->second->isEmpty()) {
            return *code->second;
        }
    }
    // Any page can open a link of ours, so the reason a link gives is never shown: the sheet
    // says only the program's own sentence.
    const QString detail = QStringLiteral("Try again.");
    throw SupabaseAuthError::oauthFailed(detail);
}

} // namespace vantora::Pkce
