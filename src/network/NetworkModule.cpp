// The entry of the network library as the program loads it; nothing else of it is exported.

#include "network/QtNetworkLibrary.h"

extern "C" __attribute__((visibility("default"))) vantora::NetworkLibrary*
vantora_network_library(int interfaceVersion, const vantora::NetworkHost& host) {
    if (interfaceVersion != vantora::NetworkLibrary::interfaceVersion ||
        !host.deleteAfterThisTurn) {
        return nullptr;
    }
    static vantora::QtNetworkLibrary library(host);
    return &library;
}
