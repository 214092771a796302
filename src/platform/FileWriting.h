#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vantora {

// Whether a replaced file's content is on the disk before its name is: needed for what the
// user would lose, not for a file the program can make again (a cache entry), where waiting for
// the disk on every write costs far more than rebuilding after a crash.
enum class FileDurability { Synced, Unsynced };

// Replaces the file's whole content in one step, creating missing folders on the way; a reader
// sees the old content or the new, never a mix. The content is written to a new file in the
// same folder and renamed over the path, so a link at the path is replaced, never written
// through. The file is private to the user (0600) and folders it creates are too (0700).
// Returns false when anything failed.
bool writeFileAtomically(const QString& path, const QByteArray& data,
                         FileDurability durability = FileDurability::Synced);

// Creates the folder and any missing folder above it, each readable by the user alone (0700);
// folders that exist keep their permissions. True when the folder exists afterwards.
bool makePrivateFolder(const QString& path);

// The program's own folder: made as makePrivateFolder makes it, and private (0700) even when
// it was already there. True when the folder exists afterwards with that mode; false, with
// nothing changed, where a link stands in its place.
bool makeOwnFolder(const QString& path);

// As writeFileAtomically; on failure, the file system's reason as a sentence ("Permission
// denied."), on success none.
std::optional<QString> writeFileAtomicallyOrReason(const QString& path, const QByteArray& data);

// Takes one piece of a file's content.
using ByteWriter = std::function<void(const char* bytes, qsizetype length)>;

// As above, with the content handed to the writer piece by piece by `produce`, so it never has
// to be held whole. Whatever `produce` throws passes on and leaves the old file in place.
std::optional<QString> writeFileAtomicallyOrReason(
    const QString& path, const std::function<void(const ByteWriter& write)>& produce,
    FileDurability durability = FileDurability::Synced);

// Writes the bytes whole into the open file at the offset, as pwrite does; false, with errno
// set, when the system refused any of them. The path names the file, so that a
// FullDiskForTesting over it is met as a full disk is.
bool writeWholeAt(int fd, const QString& path, const QByteArray& bytes, off_t offset);

// Renames `from` to `to`, replacing `to` in one step; on failure, the reason as a sentence.
std::optional<QString> replaceFileOrReason(const QString& from, const QString& to);

// The file opened for reading (with any further mode, such as Unbuffered); none when there is
// no such file, it cannot be read, or it is not a regular file: a pipe, a device or a folder is
// never opened, so reading never waits.
std::unique_ptr<QFile> openRegularFile(const QString& path, QIODevice::OpenMode mode = {});

// The file's bytes; absent where openRegularFile gives no file or reading fails.
std::optional<QByteArray> readWholeFile(const QString& path);

// Makes a file of the program's own the user's alone (0600) where an earlier version left it
// readable by others. Only a regular file of this user's is touched, never through a link.
void makeOwnFilePrivate(const QString& path);

// As readWholeFile, for a file of the program's own: made private first, as above.
std::optional<QByteArray> readOwnFile(const QString& path);

// Renames a file that exists but could not be read or decoded to
// "<name>.unreadable-<yyyyMMdd-HHmmss>" (UTC, from the program's clock) beside it, so that a
// later write cannot erase it. Returns the new path, or an empty text when nothing was moved;
// callers then leave the file alone rather than overwrite it.
QString moveAsideUnreadable(const QString& path);

// While one lives, every write by writeFileAtomicallyOrReason to a path in `folder` or below
// meets a full disk: its bytes go to /dev/full, so the system's own "No space left on device"
// is what the writer reports. Lets the program's failure paths be run without filling a disk.
class FullDiskForTesting {
public:
    explicit FullDiskForTesting(const QString& folder);
    ~FullDiskForTesting();
    FullDiskForTesting(const FullDiskForTesting&) = delete;
    FullDiskForTesting& operator=(const FullDiskForTesting&) = delete;

    // Whether a write to this path meets one.
    static bool covers(const QString& path);

private:
    QString m_folder;
};

// True for a single file-name component made only of ASCII letters, digits, '.', '_' and '-',
// other than "." and ".."; outside text must pass this before it names a file or folder.
bool isSafePathComponent(const QString& component);

} // namespace vantora
