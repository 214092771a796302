/*
 * Writes one refusing address into the environment variable of each listed service, replacing an
 * earlier value, so that connections made to it fail at once.
 */
#include "support/LoopbackServices.h"

#include <QByteArray>

#include "support/FakeHttpServer.h"

namespace vantora::test {

void pointServicesAtLoopback() {
    const QByteArray nowhere = FakeHttpServer::refusingUrl().toString().toUtf8();
    for (const char* variable :
         {"VantoraAPIBaseURL", "VantoraSupabaseURL", "VantoraAppStoreURL",
          "VantoraAppStoreHintsURL", "VantoraAppStoreConnectURL"}) {
        qputenv(variable, nowhere);
    }
}

} // namespace vantora::test
