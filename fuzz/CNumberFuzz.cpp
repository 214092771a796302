// Numbers written by machines: report fields, service answers.
#include "FuzzInput.h"
#include "platform/CNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The choice is the number of decimals, 0 to 17: a first byte of 20 asks for 2.
    const auto selected = vantora::fuzz::select(data, size, 18);
    const unsigned decimals = selected.choice;
    const QByteArray& input = selected.input;
    const QString text = QString::fromUtf8(input);
    // Text that does not parse ends quietly; an exception from these calls would reach the fuzzer.
    if (const auto value = vantora::CNumber::parse(text)) {
        (void)vantora::CNumber::truncated(*value);
        (void)vantora::CNumber::fixed(*value, static_cast<int>(decimals));
    }
    return 0;
}
