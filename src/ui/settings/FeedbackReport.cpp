/*
 * Turns a typed report into a mail subject and body, then offers them either as a mailto link or
 * as plain text. Both forms go through subject() and body(), so they carry the same words, and
 * only the link is percent-encoded. Nothing is cached: a changed field shows up in the next call.
 */
#include "ui/settings/FeedbackReport.h"

#include <QStringList>

namespace vantora {

namespace {

QString feedbackSubjectWord(FeedbackKind kind) {
    return kind == FeedbackKind::Bug ? QStringLiteral("Bug") : QStringLiteral("Feature request");
}

// Percent-encodes everything but letters, digits and - . _ ~ ! $ ' ( ) * , ; : @ /.
QString feedbackEncoded(const QString& text) {
    // The characters & ? = # + and % are missing here because they carry meaning in a link: a
    // typed & left as it is would end the body early.
    static const QByteArray kept = QByteArrayLiteral("-._~!$'()*,;:@/");
    QString out;
    for (const char byte : text.toUtf8()) {
        // Encoding goes byte by byte over UTF-8, so é becomes %C3%A9. Without the unsigned cast,
        // bytes above 0x7F could be negative and print as the wrong number.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kept.contains(char(c))) {
            out += QLatin1Char(char(c));
        } else {
            // The first % stays as a literal and %1 takes the byte, padded to two digits: a line
            // feed, 10, becomes %0A.
            out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

} // namespace

QString FeedbackReport::title(FeedbackKind kind) {
    return kind == FeedbackKind::Bug ? QStringLiteral("Report a Bug")
                                     : QStringLiteral("Request a Feature");
}

QString FeedbackReport::subject() const {
    // simplified() also turns line breaks into spaces, which keeps the subject on one line.
    QString text = summary.simplified();
    if (text.isEmpty()) {
        // A report with details but no summary still gets a subject, such as "[Bug] Vantora".
        text = QStringLiteral("Vantora");
    }
    return QStringLiteral("[") + feedbackSubjectWord(kind) + QStringLiteral("] ") + text;
}

QString FeedbackReport::body() const {
    QStringList parts;
    const QString trimmed = details.trimmed();
    if (!trimmed.isEmpty()) {
        parts.append(trimmed);
    }
    if (!diagnostics.isEmpty()) {
        QStringList lines;
        for (const auto& [key, value] : diagnostics) {
            lines.append(key + QStringLiteral(": ") + value);
        }
        parts.append(QStringLiteral("—\n") + lines.join(QLatin1Char('\n')));
    }
    // Empty parts were never added, so a report without diagnostics has no trailing blank lines or
    // dash.
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

QStringList writtenDiagnostics(const QList<std::pair<QString, QString>>& diagnostics) {
    QStringList written;
    written.reserve(diagnostics.size());
    for (const auto& [key, value] : diagnostics) {
        // The pairs ("a=b", "c") and ("a", "b=c") both become "a=b=c" and so compare equal.
        written.append(key + u'=' + value);
    }
    return written;
}

} // namespace

bool FeedbackReport::operator==(const FeedbackReport& other) const {
    return kind == other.kind && summary == other.summary && details == other.details &&
           writtenDiagnostics(diagnostics) == writtenDiagnostics(other.diagnostics);
}

bool FeedbackReport::isBlank() const {
    return summary.trimmed().isEmpty() && details.trimmed().isEmpty();
}

std::optional<QUrl> FeedbackReport::mailtoURL(const QString& address) const {
    const QUrl url(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
                       feedbackEncoded(subject()) + QStringLiteral("&body=") +
                       feedbackEncoded(body()),
                   QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

QString FeedbackReport::pasteboardText(const QString& address) const {
    return QStringLiteral("To: ") + address + QStringLiteral("\nSubject: ") + subject() +
           QStringLiteral("\n\n") + body();
}

} // namespace vantora
