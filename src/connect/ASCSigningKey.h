#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

struct evp_pkey_st;

namespace vantora {

// A P-256 private key for ES256 signatures. Copies share the one parsed key, which never
// leaves this object in any printable form.
class ASCSigningKey {
public:
    // The key of a PEM text (PKCS #8, or the SEC 1 form OpenSSL also reads); absent for any
    // other text, an encrypted key or another curve. Throws Error when OpenSSL cannot be loaded.
    static std::optional<ASCSigningKey> fromPem(const QString& pem);

    // ECDSA over SHA-256 of the data, as the raw 64 bytes r || s; throws Error on failure.
    QByteArray signES256(const QByteArray& data) const;

private:
    explicit ASCSigningKey(std::shared_ptr<evp_pkey_st> key);

    std::shared_ptr<evp_pkey_st> m_key;
};

} // namespace vantora
