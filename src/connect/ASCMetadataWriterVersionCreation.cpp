// Creating the next App Store version when none is being prepared.

#include "connect/ASCMetadataWriter.h"

#include <QRegularExpression>

#include "connect/ASCClient.h"
#include "connect/ASCError.h"
#include "connect/ASCRequestBody.h"
#include "platform/TextForms.h"

namespace vantora::ASCMetadataWriter {

namespace {

// One to three groups of digits joined by single dots, the whole text and nothing after it.
bool isVersionNumber(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+(\\.\\d+){0,2}")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

QByteArray newVersionBody(const QString& appId, const QString& versionString) {
    return ASCRequestBody::creationForApp(QStringLiteral("appStoreVersions"),
                                          {{QStringLiteral("platform"), QStringLiteral("IOS")},
                                           {QStringLiteral("versionString"), versionString}},
                                          appId);
}

} // namespace

QCoro::Task<void> createVersion(QString appId, QString versionString,
                                std::shared_ptr<ASCClient> client, CancellationToken cancel) {
    const QString trimmed = TextForms::trimSpacesAndTabs(versionString);
    // Checked before the first request, so a malformed number costs no network call. The error
    // carries the text as it was given, untrimmed.
    if (!isVersionNumber(trimmed)) {
        throw PublishError::badVersionString(versionString);
    }
    const Targets found = co_await targets(appId, client, cancel);
    // The targets are read afresh, so a version that is already being prepared stops the creation
    // before the POST.
    if (found.versionId && found.versionString) {
        throw PublishError::versionExists(*found.versionString);
    }
    // Only a version in review is refused here. Other version problems pass, because having no
    // version to write to is the very case this function serves.
    if (found.versionProblem &&
        found.versionProblem->kind() == PublishError::Kind::versionInReview) {
        throw *found.versionProblem;
    }
    const ASCClient::Answer answer =
        co_await client->send("POST", client->url(QStringLiteral("/v1/appStoreVersions")),
                              newVersionBody(appId, trimmed), false, cancel);
    // Any status outside 200 to 299 is a refusal. PublishError::from takes an exception pointer,
    // so the answer is wrapped as an ASCError first.
    if (answer.status < 200 || answer.status >= 300) {
        throw PublishError::from(
            std::make_exception_ptr(ASCError::from(answer.status, answer.body)));
    }
}

} // namespace vantora::ASCMetadataWriter
