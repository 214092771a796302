/*
 * Loads a P-256 private key from PEM text and signs data with it in the raw form that ES256 tokens
 * use. fromPem yields an object only for a key on that curve, which lets signES256 rely on
 * coordinates of 32 bytes. Copies of the object share one OpenSSL key through the shared pointer.
 * OpenSSL is reached through the LibCrypto table of functions.
 */
#include "connect/ASCSigningKey.h"

#include <openssl/core_names.h>
#include <openssl/obj_mac.h>

#include "platform/Error.h"
#include "platform/LibCrypto.h"

namespace vantora {

namespace {

// A P-256 coordinate has 256 bits, so r and s take 32 bytes each and a signature 64.
constexpr int kCoordinateBytes = 32;

// Refuses every passphrase prompt: a key file that needs one is not an App Store Connect key,
// and nothing may wait on a terminal.
int noPassphrase(char*, int, int, void*) {
    return -1;
}

// The key type is tested first, as only an EC key can name a curve; the curve name is then
// compared by its numeric id.
bool isP256(const LibCrypto& crypto, EVP_PKEY* key) {
    if (crypto.EVP_PKEY_get_base_id(key) != EVP_PKEY_EC) {
        return false;
    }
    char group[64] = {};
    size_t length = 0;
    if (crypto.EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group,
                                              sizeof group, &length) != 1) {
        return false;
    }
    return crypto.OBJ_txt2nid(group) == NID_X9_62_prime256v1;
}

Error signingFailure(const LibCrypto& crypto) {
    crypto.ERR_clear_error();
    return Error(QStringLiteral("Could not sign the App Store Connect token."));
}

} // namespace

ASCSigningKey::ASCSigningKey(std::shared_ptr<evp_pkey_st> key)
    : m_key(std::move(key)) {}

std::optional<ASCSigningKey> ASCSigningKey::fromPem(const QString& pem) {
    const LibCrypto& crypto = LibCrypto::get();
    // The BIO reads this buffer in place without copying it, so `bytes` must be declared before
    // the BIO and outlive it.
    const QByteArray bytes = pem.toUtf8();
    std::unique_ptr<BIO, decltype(crypto.BIO_free)> bio(
        crypto.BIO_new_mem_buf(bytes.constData(), int(bytes.size())), crypto.BIO_free);
    if (!bio) {
        return std::nullopt;
    }
    EVP_PKEY* raw = crypto.PEM_read_bio_PrivateKey(bio.get(), nullptr, &noPassphrase, nullptr);
    // A failed parse leaves its reasons queued; they must not surface in a later, unrelated call.
    crypto.ERR_clear_error();
    if (!raw) {
        return std::nullopt;
    }
    // Ownership is taken before the curve test, so a key refused there is freed as well.
    std::shared_ptr<evp_pkey_st> key(raw, crypto.EVP_PKEY_free);
    if (!isP256(crypto, raw)) {
        return std::nullopt;
    }
    return ASCSigningKey(std::move(key));
}

QByteArray ASCSigningKey::signES256(const QByteArray& data) const {
    const LibCrypto& crypto = LibCrypto::get();
    std::unique_ptr<EVP_MD_CTX, decltype(crypto.EVP_MD_CTX_free)> context(
        crypto.EVP_MD_CTX_new(), crypto.EVP_MD_CTX_free);
    if (!context || crypto.EVP_DigestSignInit(context.get(), nullptr, crypto.EVP_sha256(),
                                              nullptr, m_key.get()) != 1) {
        throw signingFailure(crypto);
    }
    size_t derLength = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(data.constData());
    // With no output buffer, this call only reports an upper bound for the size. The second call
    // writes the signature and sets `derLength` to its true length, often a little less, such as
    // 70 of 72 bytes; parsing must use that length and not the size of `der`.
    if (crypto.EVP_DigestSign(context.get(), nullptr, &derLength, input, size_t(data.size())) !=
        1) {
        throw signingFailure(crypto);
    }
    QByteArray der(qsizetype(derLength), '\0');
    auto* derBytes = reinterpret_cast<unsigned char*>(der.data());
    if (crypto.EVP_DigestSign(context.get(), derBytes, &derLength, input, size_t(data.size())) !=
        1) {
        throw signingFailure(crypto);
    }
    // OpenSSL writes the DER sequence of r and s; JWS wants both as fixed-width big-endian.
    const unsigned char* cursor = derBytes;
    // Parsing advances the pointer it is given, hence the separate `cursor`.
    std::unique_ptr<ECDSA_SIG, decltype(crypto.ECDSA_SIG_free)> signature(
        crypto.d2i_ECDSA_SIG(nullptr, &cursor, long(derLength)), crypto.ECDSA_SIG_free);
    if (!signature) {
        throw signingFailure(crypto);
    }
    QByteArray raw(2 * kCoordinateBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    // Pads on the left with zeros: an r of 31 bytes gets one leading zero byte, so s starts at
    // offset 32 whatever the values. Any return other than the full width is a failure.
    if (crypto.BN_bn2binpad(crypto.ECDSA_SIG_get0_r(signature.get()), out, kCoordinateBytes) !=
            kCoordinateBytes ||
        crypto.BN_bn2binpad(crypto.ECDSA_SIG_get0_s(signature.get()), out + kCoordinateBytes,
                            kCoordinateBytes) != kCoordinateBytes) {
        throw signingFailure(crypto);
    }
    return raw;
}

} // namespace vantora
