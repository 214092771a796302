/*
 * Plays the suggestion service on a FakeHttpServer. The handler finds the typed prefix in the
 * request's "term" item and answers with a property list built from the given table, or with an
 * error. The asked prefixes are not stored here but read back from the server's own request log.
 */
#include "support/SuggestionService.h"

namespace vantora::test {

namespace {

const QString kHintsPath = QStringLiteral("/hints-host/WebObjects/MZSearchHints.woa/wa/hints");

QByteArray plistOf(const QStringList& terms) {
    QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
                                  "version=\"1.0\"><dict><key>hints</key><array>");
    for (const QString& term : terms) {
        // Escaped so that a term such as "a & b" keeps the XML well formed.
        body += QStringLiteral("<dict><key>term</key><string>") + term.toHtmlEscaped() +
                QStringLiteral("</string></dict>");
    }
    body += QStringLiteral("</array></dict></plist>");
    return body.toUtf8();
}

} // namespace

void serveSuggestions(FakeHttpServer& server, const QHash<QString, QStringList>& lists,
                      const QSet<QString>& failing, std::shared_ptr<Latch> answerOnceOpen) {
    // The handler holds its own copies of the table and the failing set and shares the latch, so
    // the caller's may go first.
    server.handle("GET", kHintsPath,
                  [lists, failing, answerOnceOpen](const ReceivedRequest& request) {
                      if (answerOnceOpen) {
                          // Counted before waiting, or no request could ever open the latch; with
                          // a count of 2, the first request waits for the second.
                          answerOnceOpen->countDown();
                          answerOnceOpen->wait();
                      }
                      const QString prefix = request.queryValue(QStringLiteral("term"));
                      // Checked before the table, so a prefix in both fails.
                      if (failing.contains(prefix)) {
                          return FakeAnswer::json(500, "{}");
                      }
                      return FakeAnswer{200,
                                        {{"Content-Type", "application/x-apple-plist"}},
                                        plistOf(lists.value(prefix)),
                                        0};
                  });
}

QStringList askedPrefixes(const FakeHttpServer& server) {
    QStringList prefixes;
    for (const ReceivedRequest& request : server.requests("GET", kHintsPath)) {
        prefixes.append(request.queryValue(QStringLiteral("term")));
    }
    return prefixes;
}

} // namespace vantora::test
