#include "platform/NetworkLibrary.h"

#include <atomic>
#include <utility>

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>

#include "platform/BatchedDeletion.h"

namespace vantora {

namespace {

std::atomic<NetworkLibrary*> chosen{nullptr};

// The folder of the running executable itself, whatever link it was started through.
QString programFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

NetworkLibrary* NetworkLibrary::current(QString* why) {
    if (NetworkLibrary* library = chosen.load()) {
        return library;
    }
    static const std::pair<NetworkLibrary*, QString> loaded = [] {
        QString reason;
        NetworkLibrary* library =
            load(programFolder() + QLatin1Char('/') + QLatin1String(fileName), &reason);
        return std::pair{library, reason};
    }();
    if (!loaded.first && why) {
        *why = loaded.second;
    }
    return loaded.first;
}

void NetworkLibrary::use(NetworkLibrary* library) {
    chosen.store(library);
}

NetworkLibrary* NetworkLibrary::load(const QString& path, QString* why) {
    // Only the file beside the executable is taken, by its full path: no search path of the
    // environment picks it. It stays loaded for the program's life.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName));
    NetworkLibrary* library = entry ? entry(interfaceVersion, host()) : nullptr;
    if (!library) {
        *why = entry ? QStringLiteral("%1 was built for another version of Vantora.").arg(path)
                     : QStringLiteral("%1 is not Vantora's network library.").arg(path);
        ::dlclose(handle);
    }
    return library;
}

NetworkHost NetworkLibrary::host() {
    NetworkHost host;
    host.deleteAfterThisTurn = &deleteAfterThisTurn;
    return host;
}

} // namespace vantora
