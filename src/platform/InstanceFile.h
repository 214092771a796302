#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace vantora {

// The file in the user's home by which every start of the user finds the running copy, whatever
// became of its folders: the running copy holds a lock on it for as long as it runs, and notes in
// it the name it listens at in the system's abstract socket namespace. Every user can read the
// names taken there (/proc/net/unix) and take one that is free, so each copy listens at a new
// name, and a start checks that whoever answers at a name is the user.
//
// Only a regular file of the user's own that nobody else may open is used, reached without
// following a link and opened without waiting; it is made so when it is not there. Anything else
// at the path is left as it is and said once in the log, and the folders' locks alone then keep
// copies apart.
class InstanceFile {
public:
    explicit InstanceFile(QString path);
    ~InstanceFile();
    InstanceFile(const InstanceFile&) = delete;
    InstanceFile& operator=(const InstanceFile&) = delete;

    enum class Lock {
        Taken,
        // A live process holds it: a copy runs.
        HeldElsewhere,
        // Nothing this program can lock stands at the path.
        Unusable,
    };
    // Locks the file for this process, making it where nothing is.
    Lock lock();
    // Lets the lock go, when this process holds it.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    // Notes the name the copy holding the lock listens at; false when the file cannot be written.
    bool noteName(const QString& name);
    // The name the running copy noted; none when the file notes none.
    std::optional<QString> name() const;
    // Whether a live process other than this object holds the lock.
    bool isHeldElsewhere() const;

    const QString& path() const { return m_path; }

    // A name no copy listened at before: "vantora-" and 32 random hex digits.
    static QString freshName();

private:
    // The file opened with the flags when it is one the program may use; -1 otherwise, with
    // errno ENOENT when nothing is there.
    int open(int flags) const;
    // Says once, in the log, why the file is not used.
    void refuse(const QByteArray& why) const;

    QString m_path;
    int m_fd = -1;
    mutable bool m_refused = false;
};

} // namespace vantora
