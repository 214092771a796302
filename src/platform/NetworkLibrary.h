#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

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
    // The file's name beside the executable.
    static constexpr const char* fileName = "libvantora-network.so";
    // What the file exports: the function that hands out the library to a program of the same
    // identity. Its identity it carries in a note (NetworkIdentityNote).
    static constexpr const char* entryName = "vantora_network_library";
    using Entry = NetworkLibrary* (*)(const char* identity, const NetworkHost& host);

    // The identity this program was built with: the build makes it from the headers the two
    // sides share and how they were compiled, and builds the library with the same. The
    // library's is read from its file before the file is loaded, so a library from another
    // build is refused before any of its code runs and before any call crosses.
    static const char* identity();

    virtual ~NetworkLibrary() = default;

    virtual std::unique_ptr<WireClient> makeClient() = 0;
    // Looks the name up with the system's resolver and calls `done` once, on the thread that
    // asked, with whether it resolved; once `context` is gone the call is dropped.
    virtual void lookUpHost(const QString& host, QObject* context,
                            std::function<void(bool found)> done) = 0;

    // The library in use: the one given to use(), or else the first file of places() that is
    // there, loaded on the first call from any thread. None when it cannot be loaded; `why`
    // then says why, as the log does once.
    static NetworkLibrary* current(QString* why = nullptr);
    // Whether current() answers at once: a library was given to use(), or the files were
    // already looked for (whether or not one loaded). False without waiting while another
    // thread looks for them.
    static bool lookedFor();
    // The library in use; throws NetworkError with the loader's reason when there is none.
    static NetworkLibrary& required();
    // Uses the library, linked into the program, instead of loading one.
    static void use(NetworkLibrary* library);
    // Where the library is looked for, in order, by full paths only: beside the executable,
    // which `programLink` (the system's link to it) or else `startedAs` (the name it was started
    // under) leads to; then, for a program of the build in a folder inside the build's (a
    // benchmark), the build's folder. A copy of the executable elsewhere (left in a shared
    // folder, handed to another user) is never given the build's folder, which is not its own.
    // Without the executable's folder, `why` says why and none is given.
    static QStringList places(const QString& programLink, const QString& startedAs, QString* why);
    // Looks for the library at these files instead of places(), afresh at the next current();
    // none for places() again.
    static void lookAt(QStringList files);
    // Loads the library from the file; none, with why, when it cannot. The file is taken only
    // when no one but the user and root can have put it in place or changed it (TrustedFile), and
    // only of this build's identity, both told from the file before it is loaded; then that
    // very file is loaded, through the descriptor it was checked through.
    static NetworkLibrary* load(const QString& path, QString* why);
    // The program's own services, as the library takes them.
    static NetworkHost host();
};

} // namespace vantora
