// The two exports of the network library as the program loads it; nothing else of it is exported.

#include <cstring>

#include "network/QtNetworkLibrary.h"

// The build's identity, which the program compares with its own before calling the entry.
extern "C" __attribute__((visibility("default"))) const char* vantora_network_identity() {
    return VANTORA_NETWORK_IDENTITY;
}

extern "C" __attribute__((visibility("default"))) vantora::NetworkLibrary*
vantora_network_library(const char* identity, const vantora::NetworkHost& host) {
    if (!identity || std::strcmp(identity, VANTORA_NETWORK_IDENTITY) != 0 ||
        !host.deleteAfterThisTurn) {
        return nullptr;
    }
    static vantora::QtNetworkLibrary library(host);
    return &library;
}
