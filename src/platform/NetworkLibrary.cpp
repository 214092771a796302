#include "platform/NetworkLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include <dlfcn.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "platform/BatchedDeletion.h"
#include "platform/ElfNote.h"
#include "platform/NetworkError.h"
#include "platform/NetworkIdentityNote.h"
#include "platform/TrustedFile.h"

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

// The name the system's loader is given for an open file: a path through the process's own
// descriptors, which leads to that file whatever becomes of its name. Through the process's
// number rather than "self" where that leads to the same file, so that a debugger or the
// sanitizers' symbolizer, in processes of their own, find the file under the name the loader
// keeps for it.
QByteArray descriptorPath(int fd) {
    const QByteArray number = QByteArray::number(fd);
    const QByteArray byProcess = "/proc/" + QByteArray::number(::getpid()) + "/fd/" + number;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::stat(byProcess.constData(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
        return byProcess;
    }
    return "/proc/self/fd/" + number;
}

// Loads the library from the file open at `fd`, checked, which it takes over.
NetworkLibrary* loadChecked(const QString& path, int fd, QString* why) {
    const QByteArray name = descriptorPath(fd);
    void* handle = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why = QStringLiteral("%1 cannot be loaded: %2")
                   .arg(path, QString::fromLocal8Bit(::dlerror()));
        ::close(fd);
        return nullptr;
    }
    const auto entry =
        reinterpret_cast<NetworkLibrary::Entry>(::dlsym(handle, NetworkLibrary::entryName));
    NetworkLibrary* library = nullptr;
    if (!entry) {
        *why = QStringLiteral("%1 is not Vantora's network library.").arg(path);
    } else if (library = entry(NetworkLibrary::identity(), NetworkLibrary::host()); !library) {
        *why = QStringLiteral("%1 refused this program.").arg(path);
    }
    // The loader knows a library by the name it was loaded under, and gives what it knows for a
    // later load of the same name: the descriptor stays open as long as the library stays
    // loaded (for the program's life once it is in use), so no other file comes under its name.
    if (library) {
        return library;
    }
    ::dlclose(handle);
    // Asked by name alone, the loader loads nothing.
    if (void* kept = ::dlopen(name.constData(), RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(kept);
        return nullptr;
    }
    ::close(fd);
    return nullptr;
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
    if (program.isEmpty()) {
        *why = QStringLiteral("Vantora couldn't find the folder it runs from (%1 cannot be read "
                              "and it was started as \"%2\").")
                   .arg(programLink, startedAs);
        return {};
    }
    const QString folder = QFileInfo(program).absolutePath();
    QStringList files{folder + QLatin1Char('/') + QLatin1String(fileName)};
    // The build's folder as it is now, links resolved; none where it is gone.
    const QString built =
        QFileInfo(QStringLiteral(VANTORA_NETWORK_BUILD_FOLDER)).canonicalFilePath();
    if (!built.isEmpty() && folder.startsWith(built + QLatin1Char('/'))) {
        files.append(built + QLatin1Char('/') + QLatin1String(fileName));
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
        // library of another build beside the program, or one refused, is said rather than
        // hidden. (A link counts as there, to be refused as one.)
        const auto there = std::find_if(files.begin(), files.end(), [](const QString& file) {
            return QFileInfo(file).exists() || QFileInfo(file).isSymLink();
        });
        if (there != files.end()) {
            state.library = load(*there, &state.why);
        } else if (files.isEmpty()) {
            state.why = unplaced;
        } else {
            state.why = QStringLiteral("%1 not found at %2: a copy of Vantora needs the library "
                                       "of its build beside it.")
                            .arg(QLatin1String(fileName), files.join(QStringLiteral(" or ")));
        }
        // Said once, as the program's other refusals are: a request that fails for it says it
        // too, but a planted file should be seen in the log whatever asked.
        if (!state.library) {
            qWarning("Network library: %s", qUtf8Printable(state.why));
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
    TrustedFile file(path);
    if (file.descriptor() < 0) {
        *why = file.refused() ? QStringLiteral("%1 Vantora loads its network library only from a "
                                               "file and a folder of the user's or root's that "
                                               "no one else can change.")
                                    .arg(file.why())
                              : file.why();
        return nullptr;
    }
    // Read from the file, not asked of it: nothing of a library of another build runs.
    const std::optional<QByteArray> theirs =
        readElfNote(file.descriptor(), networkIdentityNoteOwner, networkIdentityNoteType);
    if (!theirs) {
        *why = QStringLiteral("%1 is not Vantora's network library.").arg(path);
        return nullptr;
    }
    const QByteArray built(theirs->constData(), qsizetype(qstrnlen(theirs->constData(),
                                                                  std::size_t(theirs->size()))));
    if (built != QByteArrayView(identity())) {
        *why = QStringLiteral("%1 comes from another build of Vantora (built as %2, this program "
                              "as %3); build them together again.")
                   .arg(path, QString::fromLatin1(built), QLatin1String(identity()));
        return nullptr;
    }
    return loadChecked(path, file.release(), why);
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
