/*
 * Finds out whether a mail program is registered and hands mailto: links to the desktop. The
 * registry query is a replaceable function, run afresh at each check with no result kept, so a
 * changed default is noticed.
 */
#include "ui/settings/MailHandler.h"

#include <QDesktopServices>
#include <QProcess>

namespace vantora {

MailHandler::MailHandler()
    : MailHandler(&MailHandler::desktopHandler) {}

MailHandler::MailHandler(Query query)
    : m_query(std::move(query)) {}

bool MailHandler::isAvailable() const {
    return m_query && !m_query().trimmed().isEmpty();
}

bool MailHandler::open(const QUrl& mailto) const {
    // The scheme is tested first, so another kind of link costs no query.
    if (mailto.scheme() != QLatin1String("mailto") || !isAvailable()) {
        return false;
    }
    return QDesktopServices::openUrl(mailto);
}

QString MailHandler::desktopHandler() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/mailto")});
    // Blocks the calling thread for up to 3 seconds. A program that cannot be started, a timeout,
    // a crash and a non-zero exit code all count as no handler.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace vantora
