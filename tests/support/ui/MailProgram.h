#pragma once

#include <QString>

namespace vantora::test {

// A mail program the desktop names as the handler of mailto: links, in the test's own XDG
// folders, for as long as it lives; the program then takes the mail as opened, and the test's
// link handler sees it.
class MailProgram {
public:
    MailProgram();
    ~MailProgram();
    MailProgram(const MailProgram&) = delete;
    MailProgram& operator=(const MailProgram&) = delete;

private:
    QString m_list;
    QString m_entry;
};

} // namespace vantora::test
