#pragma once

#include <QString>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>

namespace vantora {

// The part of OpenSSL's libcrypto the program calls itself, loaded the first time it is needed:
// only signing an App Store Connect token uses it, and leaving the library out of the program's
// start spares every start its loading and relocation before the first window is painted.
// Loaded once and kept for the life of the process; safe from any thread.
struct LibCrypto {
    decltype(&::BIO_new_mem_buf) BIO_new_mem_buf;
    decltype(&::BIO_free) BIO_free;
    decltype(&::PEM_read_bio_PrivateKey) PEM_read_bio_PrivateKey;
    decltype(&::ERR_clear_error) ERR_clear_error;
    decltype(&::EVP_PKEY_free) EVP_PKEY_free;
    decltype(&::EVP_PKEY_get_base_id) EVP_PKEY_get_base_id;
    decltype(&::EVP_PKEY_get_utf8_string_param) EVP_PKEY_get_utf8_string_param;
    decltype(&::OBJ_txt2nid) OBJ_txt2nid;
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
    decltype(&::EVP_DigestSignInit) EVP_DigestSignInit;
    decltype(&::EVP_sha256) EVP_sha256;
    decltype(&::EVP_DigestSign) EVP_DigestSign;
    decltype(&::d2i_ECDSA_SIG) d2i_ECDSA_SIG;
    decltype(&::ECDSA_SIG_free) ECDSA_SIG_free;
    decltype(&::ECDSA_SIG_get0_r) ECDSA_SIG_get0_r;
    decltype(&::ECDSA_SIG_get0_s) ECDSA_SIG_get0_s;
    decltype(&::BN_bn2binpad) BN_bn2binpad;

    // The library's functions; throws Error with the loader's reason when the library or one of
    // its functions cannot be found.
    static const LibCrypto& get();
};

} // namespace vantora
