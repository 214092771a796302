// Report segments as App Store Connect sends them, gzip-packed.
#include "FuzzInput.h"
#include "platform/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = vantora::fuzz::bytes(data, size);
    (void)vantora::Gzip::isGzip(input);
    vantora::fuzz::refusalsAllowed([&] { (void)vantora::Gzip::gunzip(input); });
    return 0;
}
