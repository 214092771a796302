// Report segments as App Store Connect sends them, gzip-packed.
#include "FuzzInput.h"
#include "platform/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = vantora::fuzz::bytes(data, size);
    (void)vantora::Gzip::isGzip(input);
    // Inputs are a few kilobytes: a small ceiling reaches the refusal of a bomb at once, where the
    // default would first make room for gigabytes.
    constexpr qint64 limit = qint64(1) << 20;
    vantora::fuzz::refusalsAllowed(
        [&] { (void)vantora::Gzip::gunzip(input, limit, [](const char*, qsizetype) {}); });
    return 0;
}
