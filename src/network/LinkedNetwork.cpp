/*
 * Installs a function-local static library, so the pointer handed over stays valid.
 */
#include "network/LinkedNetwork.h"

#include "network/QtNetworkLibrary.h"

namespace vantora {

void useLinkedNetwork() {
    static QtNetworkLibrary library(NetworkLibrary::host());
    NetworkLibrary::use(&library);
}

} // namespace vantora
