#include "connect/ASCSigningKey.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>

#include "platform/Error.h"

namespace vantora {

namespace {

constexpr int kCoordinateBytes = 32;

// Refuses every passphrase prompt: a key file that needs one is not an App Store Connect key,
// and nothing may wait on a terminal.
int noPassphrase(char*, int, int, void*) {
    return -1;
}

bool isP256(EVP_PKEY* key) {
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_EC) {
        return false;
    }
    char group[64] = {};
    size_t length = 0;
    if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                       &length) != 1) {
        return false;
    }
    return OBJ_txt2nid(group) == NID_X9_62_prime256v1;
}

Error signingFailure() {
    ERR_clear_error();
    return Error(QStringLiteral("Could not sign the App Store Connect token."));
}

} // namespace

ASCSigningKey::ASCSigningKey(std::shared_ptr<evp_pkey_st> key)
    : m_key(std::move(key)) {}

std::optional<ASCSigningKey> ASCSigningKey::fromPem(const QString& pem) {
    const QByteArray bytes = pem.toUtf8();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(bytes.constData(), int(bytes.size())), &BIO_free);
    if (!bio) {
        return std::nullopt;
    }
    EVP_PKEY* raw = PEM_read_bio_PrivateKey(bio.get(), nullptr, &noPassphrase, nullptr);
    // A failed parse leaves its reasons queued; they must not surface in a later, unrelated call.
    ERR_clear_error();
    if (!raw) {
        return std::nullopt;
    }
    std::shared_ptr<evp_pkey_st> key(raw, &EVP_PKEY_free);
    if (!isP256(raw)) {
        return std::nullopt;
    }
    return ASCSigningKey(std::move(key));
}

QByteArray ASCSigningKey::signES256(const QByteArray& data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1) {
        throw signingFailure();
    }
    size_t derLength = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(data.constData());
    if (EVP_DigestSign(context.get(), nullptr, &derLength, input, size_t(data.size())) != 1) {
        throw signingFailure();
    }
    QByteArray der(qsizetype(derLength), '\0');
    auto* derBytes = reinterpret_cast<unsigned char*>(der.data());
    if (EVP_DigestSign(context.get(), derBytes, &derLength, input, size_t(data.size())) != 1) {
        throw signingFailure();
    }
    // OpenSSL writes the DER sequence of r and s; JWS wants both as fixed-width big-endian.
    const unsigned char* cursor = derBytes;
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> signature(
        d2i_ECDSA_SIG(nullptr, &cursor, long(derLength)), &ECDSA_SIG_free);
    if (!signature) {
        throw signingFailure();
    }
    QByteArray raw(2 * kCoordinateBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), out, kCoordinateBytes) !=
            kCoordinateBytes ||
        BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), out + kCoordinateBytes, kCoordinateBytes) !=
            kCoordinateBytes) {
        throw signingFailure();
    }
    return raw;
}

} // namespace vantora
