#include "platform/NetworkLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include <dlfcn.h>
#include <sys/auxv.h>

#include <QFile>
#include <QFileInfo>

#include "platform/BatchedDeletion.h"
#include "platform/NetworkError.h"

namespace vantora {

namespace {

std::atomic<NetworkLibrary*> chosen{nullptr};

// The outcome of looking for the library, made once for the files looked at.
struct Found {
    std::mutex lock;
    bool looked = false;
    QStringList files;
    NetworkLibrary* library = nullptr;
    QString why;
};

Found& found() {
    static Found instance;
    return instance;
}

// The name the program was started under, as the system passed it to the program.
QString startedAs() {
    const auto name = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return name ? QFile::decodeName(name) : QString();
}

} // namespace

QStringList NetworkLibrary::places(const QString& programLink, const QString& startedAs,
                                   QString* why) {
    // The executable itself, whatever link it was started through: the system's link to it or,
    // where that cannot be read (no /proc), the name it was started under, resolved.
    QString program = QFile::symLinkTarget(programLink);
    if (program.isEmpty() && !startedAs.isEmpty()) {
        program = QFileInfo(startedAs).canonicalFilePath();
    }
    QStringList files;
    if (program.isEmpty()) {
        *why = QStringLiteral("Vantora couldn't find the folder it runs from (%1 cannot be read "
                              "and it was started as \"%2\").")
                   .arg(programLink, startedAs);
    } else {
        files.append(QFileInfo(program).absolutePath() + QLatin1Char('/') +
                     QLatin1String(fileName));
    }
    // A copy of the executable elsewhere uses the library of the build it came from.
    const QString built = QStringLiteral(VANTORA_NETWORK_BUILD_FOLDER "/") + QLatin1String(fileName);
    if (!files.contains(built)) {
        files.append(built);
    }
    return files;
}

NetworkLibrary* NetworkLibrary::current(QString* why) {
    if (NetworkLibrary* library = chosen.load()) {
        return library;
    }
    Found& state = found();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (!state.looked) {
        state.looked = true;
        QString unplaced;
        const QStringList files =
            state.files.isEmpty()
                ? places(QStringLiteral("/proc/self/exe"), startedAs(), &unplaced)
                : state.files;
        // The first file there is the one loaded; it is not passed over for a later one, so a
        // library of another build beside the program is said rather than hidden.
        const auto there = std::find_if(files.begin(), files.end(),
                                        [](const QString& file) { return QFile::exists(file); });
        if (there != files.end()) {
            state.library = load(*there, &state.why);
        } else {
            state.why = QStringLiteral("%1 not found at %2.")
                            .arg(QLatin1String(fileName), files.join(QStringLiteral(" or ")));
            if (!unplaced.isEmpty()) {
                state.why = unplaced + QLatin1Char(' ') + state.why;
            }
        }
    }
    if (!state.library && why) {
        *why = state.why;
    }
    return state.library;
}

bool NetworkLibrary::lookedFor() {
    if (chosen.load()) {
        return true;
    }
    Found& state = found();
    // The lock is held for the whole of a load under way on another thread: not waited for, as
    // the caller is most often the window's thread, which awaits a worker instead.
    const std::unique_lock<std::mutex> hold(state.lock, std::try_to_lock);
    return hold.owns_lock() && state.looked;
}

NetworkLibrary& NetworkLibrary::required() {
    QString why;
    NetworkLibrary* library = current(&why);
    if (!library) {
        throw NetworkError(NetworkError::Kind::Other,
                           QStringLiteral("Vantora's network library couldn't be loaded: %1")
                               .arg(why));
    }
    return *library;
}

void NetworkLibrary::use(NetworkLibrary* library) {
    chosen.store(library);
}

void NetworkLibrary::lookAt(QStringList files) {
    Found& state = found();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.files = std::move(files);
    state.looked = false;
    state.library = nullptr;
    state.why.clear();
}

NetworkLibrary* NetworkLibrary::load(const QString& path, QString* why) {
    // The file is taken by its full path: no search path of the environment picks it. It stays
    // loaded for the program's life.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    const auto theirs = reinterpret_cast<Identity>(::dlsym(handle, identityName));
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName));
    NetworkLibrary* library = nullptr;
    if (!theirs || !entry) {
        *why = theirs || entry ? QStringLiteral("%1 comes from another build of Vantora.").arg(path)
                               : QStringLiteral("%1 is not Vantora's network library.").arg(path);
    } else if (const QLatin1String built(theirs()); built != QLatin1String(identity())) {
        *why = QStringLiteral("%1 comes from another build of Vantora (built as %2, this program "
                              "as %3); build them together again.")
                   .arg(path, built, QLatin1String(identity()));
    } else if (library = entry(identity(), host()); !library) {
        *why = QStringLiteral("%1 refused this program.").arg(path);
    }
    if (!library) {
        ::dlclose(handle);
    }
    return library;
}

const char* NetworkLibrary::identity() {
    return VANTORA_NETWORK_IDENTITY;
}

NetworkHost NetworkLibrary::host() {
    NetworkHost host;
    host.deleteAfterThisTurn = &deleteAfterThisTurn;
    return host;
}

} // namespace vantora
