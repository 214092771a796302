// App ids and App Store links as the user types or pastes them.
#include "FuzzInput.h"
#include "appstore/AppReference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(vantora::fuzz::bytes(data, size));
    vantora::fuzz::refusalsAllowed([&] {
        const vantora::AppReference reference = vantora::parseAppReference(text);
        for (const QChar c : reference.appId) {
            if (c < u'0' || c > u'9')
                qFatal("an app id holds something other than digits");
        }
    });
    return 0;
}
