/*
 * Makes EC keys, rewrites them and checks signatures with OpenSSL 3. Keys pass between the
 * functions as PEM text, each call parsing its own copy, and the unique_ptr aliases free the
 * OpenSSL objects on every return path.
 */
#include "support/TestKeys.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace vantora::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Gives a null key when the text does not parse. The memory BIO reads the bytes in place without
// copying them, so they must live until the parse is over.
Key readKey(const QString& pem) {
    const QByteArray bytes = pem.toUtf8();
    Bio bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())), &BIO_free);
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

// Copies the text out, because the data still belongs to the BIO and goes with it.
QString bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QString::fromLatin1(data, length);
}

} // namespace

QString makeEcKeyPem(const char* curve) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve), &EVP_PKEY_free);
    if (!key) {
        return {};
    }
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is given, so the key is written unencrypted and can be read back without a
    // passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio.get());
}

QString toSec1Pem(const QString& pkcs8Pem) {
    Key key = readKey(pkcs8Pem);
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    // For an EC key "type-specific" selects the SEC 1 structure instead of PKCS #8.
    std::unique_ptr<OSSL_ENCODER_CTX, decltype(&OSSL_ENCODER_CTX_free)> encoder(
        OSSL_ENCODER_CTX_new_for_pkey(key.get(), EVP_PKEY_KEYPAIR, "PEM", "type-specific", nullptr),
        &OSSL_ENCODER_CTX_free);
    if (!encoder || OSSL_ENCODER_to_bio(encoder.get(), bio.get()) != 1) {
        return {};
    }
    return bioText(bio.get());
}

bool verifiesES256(const QString& privateKeyPem, const QByteArray& data,
                   const QByteArray& rawSignature) {
    if (rawSignature.size() != 64) {
        return false;
    }
    Key key = readKey(privateKeyPem);
    const auto* raw = reinterpret_cast<const unsigned char*>(rawSignature.constData());
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> signature(ECDSA_SIG_new(),
                                                                    &ECDSA_SIG_free);
    // Bytes 0 to 31 are r and 32 to 63 are s, both big-endian. The signature takes ownership of
    // the two numbers, so they must not be freed here.
    ECDSA_SIG_set0(signature.get(), BN_bin2bn(raw, 32, nullptr), BN_bin2bn(raw + 32, 32, nullptr));
    unsigned char* der = nullptr;
    // OpenSSL verifies ECDSA signatures in DER form, not raw; given a null pointer, this call
    // allocates the buffer, which is why it is freed by hand below.
    const int derLength = i2d_ECDSA_SIG(signature.get(), &der);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    const bool ok =
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), der, size_t(derLength),
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         size_t(data.size())) == 1;
    OPENSSL_free(der);
    return ok;
}

} // namespace vantora::test
