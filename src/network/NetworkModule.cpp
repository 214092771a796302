// The network library as the program loads it: its build's identity, in a note the program reads
// from the file before loading it, and its one export.

#include <cstring>

#include "network/QtNetworkLibrary.h"
#include "platform/NetworkIdentityNote.h"

VANTORA_NETWORK_IDENTITY_NOTE(VANTORA_NETWORK_IDENTITY);

extern "C" __attribute__((visibility("default"))) vantora::NetworkLibrary*
vantora_network_library(const char* identity, const vantora::NetworkHost& host) {
    if (!identity || std::strcmp(identity, VANTORA_NETWORK_IDENTITY) != 0 ||
        !host.deleteAfterThisTurn) {
        return nullptr;
    }
    static vantora::QtNetworkLibrary library(host);
    return &library;
}
