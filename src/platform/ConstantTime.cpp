#include "platform/ConstantTime.h"

namespace vantora {

bool constantTimeEquals(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Every byte is looked at whatever the ones before held; the volatile sum keeps the compiler
    // from ending the loop at the first difference.
    volatile unsigned char difference = 0;
    for (qsizetype index = 0; index < a.size(); ++index) {
        difference = difference | static_cast<unsigned char>(a[index] ^ b[index]);
    }
    return difference == 0;
}

} // namespace vantora
