// The PEM text of an App Store Connect key, as the user pastes or picks it.
#include "FuzzInput.h"
#include "connect/ASCSigningKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString pem = QString::fromUtf8(vantora::fuzz::bytes(data, size));
    if (const auto key = vantora::ASCSigningKey::fromPem(pem)) {
        // A key that reads must sign.
        if (key->signES256("header.claims").size() != 64)
            qFatal("a signature is not 64 bytes");
    }
    return 0;
}
