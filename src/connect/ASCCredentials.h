#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

#include "connect/ASCKeyKind.h"
#include "platform/Error.h"

namespace vantora {

class SecretStore;

// The user's App Store Connect API key. The private key is a secret: it lives in the keyring
// and in memory only, and no log line, error text or file in the clear ever holds it.
struct ASCCredentials {
    // What is wrong with a key as entered; what() is the sentence shown to the user.
    class ValidationError : public Error {
    public:
        enum class Kind { missingKeyID, missingIssuerID, notAPrivateKey };

        explicit ValidationError(Kind kind);
        Kind kind() const noexcept { return m_kind; }
        bool operator==(const ValidationError& other) const { return m_kind == other.m_kind; }

    private:
        Kind m_kind;
    };

    // The keyring item that holds the record as JSON.
    static QString keychainItem() { return QStringLiteral("asc-credentials"); }

    // The record of what the user entered, trimmed; throws ValidationError for the first test
    // that fails (key ID, then issuer ID of a team key, then the key text).
    static ASCCredentials validate(ASCKeyKind kind, const QString& issuerID, const QString& keyID,
                                   const QString& privateKeyPEM);

    // Writes the record to the store's item, replacing any earlier one; throws the store's
    // failure (Keychain::KeychainError for the keyring).
    // The store must outlive the task.
    static QCoro::Task<void> save(ASCCredentials credentials, SecretStore& store);
    // The stored record, or absent when there is none or it cannot be read; never throws.
    static std::optional<ASCCredentials> load(SecretStore& store);

    // The JSON text of the record, and back (throws DecodingError).
    QByteArray toJson() const;
    static ASCCredentials fromJson(const QByteArray& json);

    bool operator==(const ASCCredentials& other) const = default;

    ASCKeyKind kind = ASCKeyKind::team;
    // Empty for an individual key.
    QString issuerID;
    QString keyID;
    QString privateKeyPEM;
};

// The key ID in a key file's name of the form AuthKey_<ID>.p8, or absent.
std::optional<QString> keyIDFromFileName(const QString& fileName);

} // namespace vantora
