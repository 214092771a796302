// Property lists, XML and binary, as system files and archives deliver them.
#include "FuzzInput.h"
#include "platform/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = vantora::fuzz::bytes(data, size);
    vantora::fuzz::refusalsAllowed([&] { (void)vantora::PlistReader::read(input); });
    return 0;
}
