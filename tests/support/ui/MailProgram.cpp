/*
 * Registers a test handler for mailto: links by writing two files, a default-applications list and
 * the desktop entry it names, and removes both on destruction. The folders must belong to the
 * test, since a list already there is overwritten and later deleted, not restored.
 */
#include "support/ui/MailProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantora::test {

namespace {

void mailProgramWrite(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text);
    }
}

} // namespace

MailProgram::MailProgram()
    : m_list(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/mimeapps.list"))
    , m_entry(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/applications/vantora-test-mail.desktop")) {
    // The name given here must stay the same as the file name in m_entry, by which the desktop
    // finds the entry.
    mailProgramWrite(m_list, "[Default Applications]\n"
                             "x-scheme-handler/mailto=vantora-test-mail.desktop\n");
    mailProgramWrite(m_entry, "[Desktop Entry]\nType=Application\nName=Test Mail\n"
                              "Exec=true %u\nMimeType=x-scheme-handler/mailto;\n");
}

MailProgram::~MailProgram() {
    QFile::remove(m_list);
    QFile::remove(m_entry);
}

} // namespace vantora::test
