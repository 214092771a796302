#pragma once

#include <QString>

namespace vantora {

// A file, opened for reading, that no one but the user and root can have put in place or
// changed: a regular file reached through no link, of the user's or root's, that no one else may
// write to, in a folder (itself no link) of the user's or root's that no one else may write to
// either (the user's private group aside, which holds no one else). It is checked through the descriptor it is read through, and the file through the
// folder checked, so what was checked is what is read whatever becomes of the names meanwhile.
class TrustedFile {
public:
    // Opens the file at the full path and checks it; without a descriptor, with why, when it
    // cannot be opened or is refused.
    explicit TrustedFile(const QString& path);
    ~TrustedFile();
    TrustedFile(const TrustedFile&) = delete;
    TrustedFile& operator=(const TrustedFile&) = delete;

    // The open descriptor; -1 when there is none.
    int descriptor() const { return m_fd; }
    // Why there is no descriptor, as a sentence; empty when there is one.
    const QString& why() const { return m_why; }
    // Whether the file was refused for what it is or who may change it, rather than not opened.
    bool refused() const { return m_refused; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    // Checks what the descriptor leads to: of the kind (S_IFDIR, S_IFREG), and in no other
    // user's hand; refuses it otherwise.
    void check(int fd, const QString& what, unsigned kind);
    void refuse(QString why);

    int m_fd = -1;
    QString m_why;
    bool m_refused = false;
};

} // namespace vantora
