#include "platform/ConstantTime.h"

#include <openssl/crypto.h>

namespace vantora {

bool constantTimeEquals(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

} // namespace vantora
