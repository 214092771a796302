#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/WireClient.h"

class QObject;

namespace vantora {

// What the program hands the network library: the few of its own services the library uses,
// as plain function pointers, since the two share no compiled code.
struct NetworkHost {
    void (*deleteAfterThisTurn)(QObject* object) = nullptr;
};

// The part of the program that speaks to the network through Qt's network module. The window
// needs none of it to draw, and that module with what it loads (Kerberos, the proxy resolver)
// costs every start several milliseconds, so it lives in a library of its own, loaded from
// beside the executable when first used. Test programs link it in instead.
class NetworkLibrary {
public:
    // Raised whenever this interface changes: a library from another build is refused.
    static constexpr int interfaceVersion = 1;
    // The file's name beside the executable.
    static constexpr const char* fileName = "libvantora-network.so";
    // The function the file exports: NetworkLibrary* (int interfaceVersion, const NetworkHost&).
    static constexpr const char* entryName = "vantora_network_library";
    using Entry = NetworkLibrary* (*)(int interfaceVersion, const NetworkHost& host);

    virtual ~NetworkLibrary() = default;

    virtual std::unique_ptr<WireClient> makeClient() = 0;
    // Looks the name up with the system's resolver and calls `done` once, on the thread that
    // asked, with whether it resolved; once `context` is gone the call is dropped.
    virtual void lookUpHost(const QString& host, QObject* context,
                            std::function<void(bool found)> done) = 0;

    // The library in use: the one given to use(), or else the one beside the executable, loaded
    // on the first call from any thread. None when it cannot be loaded; `why` then says why.
    static NetworkLibrary* current(QString* why = nullptr);
    // Uses the library, linked into the program, instead of loading one.
    static void use(NetworkLibrary* library);
    // Loads the library from the file; none, with why, when it cannot.
    static NetworkLibrary* load(const QString& path, QString* why);
    // The program's own services, as the library takes them.
    static NetworkHost host();
};

} // namespace vantora
