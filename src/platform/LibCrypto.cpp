/*
 * Opens libcrypto through the system's loader and fills a table of function pointers from it. The
 * first get() runs load(), which opens the library and has find() look up one symbol per field,
 * keeping the first problem met as text. That outcome, good or bad, stays in a static, so later
 * calls return the same table or throw the same reason without trying again.
 */
#include "platform/LibCrypto.h"

#include <dlfcn.h>

#include <openssl/opensslv.h>

#include "platform/Error.h"

namespace vantora {

namespace {

// Two steps, since # takes its argument unexpanded: the outer macro first turns
// OPENSSL_SHLIB_VERSION into its value, so 3 gives "libcrypto.so.3".
#define VANTORA_SPELLED(number) #number
#define VANTORA_SPELLED_VALUE(number) VANTORA_SPELLED(number)
// The name the library this program was built against carries, whatever its minor version.
constexpr const char* libraryName = "libcrypto.so." VANTORA_SPELLED_VALUE(OPENSSL_SHLIB_VERSION);
#undef VANTORA_SPELLED_VALUE
#undef VANTORA_SPELLED

// The loaded library, or the reason it could not be loaded.
struct Loaded {
    LibCrypto functions{};
    QString failure;
};

// Function is deduced from the field, so the cast yields the type OpenSSL's header declares. A
// later missing name leaves the first one's message in place.
template <typename Function>
bool find(void* library, Function& function, const char* name, QString& failure) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr && failure.isEmpty()) {
        failure = QStringLiteral("%1 has no function %2.").arg(QLatin1String(libraryName),
                                                               QLatin1String(name));
    }
    return function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Never closed: the functions are kept for the life of the process.
    void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        loaded.failure = reason != nullptr ? QString::fromLocal8Bit(reason)
                                           : QStringLiteral("%1 could not be loaded.")
                                                 .arg(QLatin1String(libraryName));
        return loaded;
    }
    LibCrypto& f = loaded.functions;
    QString& failure = loaded.failure;
#define VANTORA_FIND(name) find(library, f.name, #name, failure)
    VANTORA_FIND(BIO_new_mem_buf);
    VANTORA_FIND(BIO_free);
    VANTORA_FIND(PEM_read_bio_PrivateKey);
    VANTORA_FIND(ERR_clear_error);
    VANTORA_FIND(EVP_PKEY_free);
    VANTORA_FIND(EVP_PKEY_get_base_id);
    VANTORA_FIND(EVP_PKEY_get_utf8_string_param);
    VANTORA_FIND(OBJ_txt2nid);
    VANTORA_FIND(EVP_MD_CTX_new);
    VANTORA_FIND(EVP_MD_CTX_free);
    VANTORA_FIND(EVP_DigestSignInit);
    VANTORA_FIND(EVP_sha256);
    VANTORA_FIND(EVP_DigestSign);
    VANTORA_FIND(d2i_ECDSA_SIG);
    VANTORA_FIND(ECDSA_SIG_free);
    VANTORA_FIND(ECDSA_SIG_get0_r);
    VANTORA_FIND(ECDSA_SIG_get0_s);
    VANTORA_FIND(BN_bn2binpad);
#undef VANTORA_FIND
    return loaded;
}

} // namespace

const LibCrypto& LibCrypto::get() {
    // The language runs this initialiser once even when threads race here; the others wait for it
    // to finish.
    static const Loaded loaded = load();
    if (!loaded.failure.isEmpty()) {
        throw Error(QStringLiteral("Vantora could not load OpenSSL: ") + loaded.failure);
    }
    return loaded.functions;
}

} // namespace vantora
