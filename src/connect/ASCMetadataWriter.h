#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <qcorotask.h>

#include "connect/ASCWriteTargets.h"
#include "connect/PublishError.h"
#include "plan/LocaleChange.h"
#include "platform/CancellationToken.h"
#include "connect/LocalePreview.h"
#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "connect/PublishSource.h"

namespace vantora {

class ASCClient;

// Changes an app's title, subtitle and keyword field in App Store Connect, locale by locale,
// on the version and app info being prepared. It never writes the live version, never creates
// a localization and never submits anything for review.
namespace ASCMetadataWriter {

// Reads where a write can go: the version and app info being prepared with their
// localizations, and the live texts of every locale. Throws the first failed read's error
// unchanged (ASCError or CancelledError); never a partial result.
QCoro::Task<Targets> targets(QString appId, std::shared_ptr<ASCClient> client,
                             CancellationToken cancel = {});

// One locale's proposal judged against the targets: field differences, blockers and the
// listing rules. Pass infoWritable exactly when the targets have an app info being prepared.
LocalePreview checkLocales(const LocaleChange& change, const Targets& targets, bool infoWritable);

// The whole request as the user reviews it before anything is written.
PublishPreview preview(const QString& appId, const QString& appName,
                       const QList<LocaleChange>& changes, const Targets& targets);

// A log entry of a write that begins now, with no version, locale results or error yet.
PublishLogEntry startedEntry(const QString& appId, const QString& appName, PublishSource source,
                             PublishSource confirmedIn, const std::optional<QUuid>& draftId);

// Writes what really changes, keyword field first, then title and subtitle, one locale after
// another. Never throws: every outcome ends up in the returned entry, which the caller logs.
QCoro::Task<PublishLogEntry> write(QString appId, QString appName, QList<LocaleChange> changes,
                                   PublishSource source, PublishSource confirmedIn,
                                   std::optional<QUuid> draftId, std::shared_ptr<ASCClient> client,
                                   CancellationToken cancel = {});

// Sends one PATCH of a localization ("appStoreVersionLocalizations" or
// "appInfoLocalizations"); returns the failure in the user's words, or nothing on success.
QCoro::Task<std::optional<PublishError>> patch(std::shared_ptr<ASCClient> client, QString type,
                                               QString id, QMap<QString, QString> attributes,
                                               CancellationToken cancel = {});

// Asks App Store Connect for a new iOS version numbered as given, when no version is being
// prepared or with Apple. Throws PublishError (badVersionString, versionExists,
// versionInReview, or a refusal), or the target read's and the transfer's own errors.
QCoro::Task<void> createVersion(QString appId, QString versionString,
                                std::shared_ptr<ASCClient> client, CancellationToken cancel = {});

} // namespace ASCMetadataWriter

} // namespace vantora
