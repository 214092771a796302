// The write side: PATCHes of the localizations being prepared, told in the user's words.

#include "connect/ASCMetadataWriter.h"

#include <algorithm>
#include <exception>

#include <QJsonObject>

#include "connect/ASCClient.h"
#include "connect/ASCError.h"
#include "connect/ASCRequestBody.h"
#include "platform/Clock.h"

namespace vantora::ASCMetadataWriter {

namespace {

// The same sentence as the blocker in checkLocales; change both together so that the preview and
// the log agree.
QString notWrittenFromOwnPlan(const LocaleChange& change) {
    return change.locale + QStringLiteral(" has its own listing and searches; this was made for ") +
           change.planLocale +
           QStringLiteral(". Each locale is written only from its own Plan or draft.");
}

// The fields are those already written before the failure, so a locale can count as failed and
// still show a keyword change that went through.
PublishLogEntry::LocaleResult failed(const QString& locale, const QString& error,
                                     QList<PublishLogEntry::FieldChange> fields = {}) {
    return {locale, std::move(fields), false, error};
}

// An absent old text is logged as an empty one, so the entry does not tell the two apart.
PublishLogEntry::FieldChange fieldChange(const FieldDiff& diff) {
    return {diff.field, diff.editable.value_or(QString()), diff.newValue};
}

// Refuses the whole request when any change carries fields made for another locale.
bool refuseMismatchedLocales(PublishLogEntry& entry, const QList<LocaleChange>& changes) {
    // The check looks at the whole request before anything is read or sent. With one mismatched
    // change out of three, all three end up as failed: the mismatched one with its own reason, the
    // other two with the general sentence.
    const QList<LocaleChange> mismatched = mismatchedLocaleChanges(changes);
    if (mismatched.isEmpty()) {
        return false;
    }
    QStringList locales;
    for (const LocaleChange& change : mismatched) {
        locales.append(change.locale);
    }
    entry.error = PublishError::ineligibleLocales(locales, mismatched.first().planLocale).message();
    for (const LocaleChange& change : changes) {
        const bool isMismatched = mismatched.contains(change);
        entry.locales.append(failed(
            change.locale,
            isMismatched ? notWrittenFromOwnPlan(change)
                         : QStringLiteral("Not written: another locale in this request was given "
                                          "fields made for a different locale.")));
    }
    return true;
}

} // namespace

// The parameters are taken by value because the coroutine can suspend, and its own copies stay
// valid until it resumes.
QCoro::Task<std::optional<PublishError>> patch(std::shared_ptr<ASCClient> client, QString type,
                                               QString id, QMap<QString, QString> attributes,
                                               CancellationToken cancel) {
    std::exception_ptr failure;
    try {
        QJsonObject attributeObject;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            attributeObject.insert(it.key(), it.value());
        }
        const QByteArray body = ASCRequestBody::update(type, id, attributeObject);
        const ASCClient::Answer answer = co_await client->send(
            "PATCH", client->url(QStringLiteral("/v1/%1/%2").arg(type, ASCClient::pathSegment(id))),
            body, false, cancel);
        if (answer.status >= 200 && answer.status < 300) {
            co_return std::nullopt;
        }
        // A refusal by the service and an exception from the transfer both leave as a PublishError
        // value, so callers handle one kind of result and need no try block.
        co_return PublishError::from(
            std::make_exception_ptr(ASCError::from(answer.status, answer.body)));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return PublishError::from(failure);
}

// Gives the entry a fresh id and the present time, so each call starts a separate log entry even
// for the same draft.
PublishLogEntry startedEntry(const QString& appId, const QString& appName, PublishSource source,
                             PublishSource confirmedIn, const std::optional<QUuid>& draftId) {
    PublishLogEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = Clock::current().now();
    entry.appId = appId;
    entry.appName = appName;
    entry.source = source;
    entry.confirmedIn = confirmedIn;
    entry.draftId = draftId;
    return entry;
}

QCoro::Task<PublishLogEntry> write(QString appId, QString appName, QList<LocaleChange> changes,
                                   PublishSource source, PublishSource confirmedIn,
                                   std::optional<QUuid> draftId, std::shared_ptr<ASCClient> client,
                                   CancellationToken cancel) {
    // The entry exists before the first check, so each early return below still carries the app,
    // the sources and the draft id.
    PublishLogEntry entry = startedEntry(appId, appName, source, confirmedIn, draftId);

    if (refuseMismatchedLocales(entry, changes)) {
        co_return entry;
    }

    Targets found;
    std::exception_ptr readFailure;
    try {
        // The targets are read again for the write instead of being taken from an earlier preview,
        // which may be out of date by now. A failed read ends the run before any PATCH.
        found = co_await targets(appId, client, cancel);
    } catch (...) {
        readFailure = std::current_exception();
    }
    if (readFailure) {
        entry.error = PublishError::from(readFailure).message();
        co_return entry;
    }
    // Set before the version problem is tested, so an entry that stops there still names the
    // version if there is one.
    entry.version = found.versionString.value_or(QString());
    // Uses the same judgement as the review, so the differences, blockers and rules applied here
    // match what preview() shows for these targets.
    const PublishPreview planned = preview(appId, appName, changes, found);
    if (found.versionProblem) {
        entry.error = found.versionProblem->message();
        co_return entry;
    }

    // Issues are gathered over all locales first. One locale that breaks the rules therefore stops
    // the whole request while nothing has been written yet, instead of leaving some locales
    // changed.
    QList<MetadataIssue> issues;
    bool anyChange = false;
    for (const LocalePreview& locale : planned.locales) {
        issues.append(locale.validation.issues);
        anyChange = anyChange || !locale.changes().isEmpty();
    }
    if (!issues.isEmpty()) {
        entry.error = PublishError::invalid(issues).message();
        for (const LocalePreview& locale : planned.locales) {
            entry.locales.append(failed(
                locale.locale, QStringLiteral("Not written: the metadata breaks the rules.")));
        }
        co_return entry;
    }
    if (!anyChange) {
        entry.error = PublishError::nothingToWrite().message();
        co_return entry;
    }

    // Only a key that may not write stops the run; any other failure stays with its locale.
    std::optional<PublishError> stop;
    for (const LocalePreview& locale : planned.locales) {
        if (stop) {
            entry.locales.append(
                failed(locale.locale, QStringLiteral("Not attempted. ") + stop->message()));
            continue;
        }
        // Tested before the blockers, so a missing version localization is the reason given when
        // both apply. It holds for title changes too, although those go to the app info.
        if (!locale.hasLocalization || !found.versionLocales.contains(locale.locale)) {
            entry.locales.append(failed(
                locale.locale, QStringLiteral("The editable version has no ") + locale.locale +
                                   QStringLiteral(" localization. Vantora does not "
                                                  "create localizations.")));
            continue;
        }
        // A blocker holds back the whole locale: with a locked title, a keyword change in the same
        // proposal is not sent either. The log gets the first blocker only.
        if (!locale.blockers.isEmpty()) {
            entry.locales.append(failed(locale.locale, locale.blockers.first()));
            continue;
        }

        // The fields are split because they belong to two resources: keywords to the version
        // localization, name and subtitle to the app info localization. That takes up to two
        // PATCHes per locale.
        QList<PublishLogEntry::FieldChange> written;
        QList<FieldDiff> titleChanges;
        std::optional<FieldDiff> keywordChange;
        for (const FieldDiff& diff : locale.changes()) {
            if (diff.field == MetadataField::keywords) {
                keywordChange = diff;
            } else {
                titleChanges.append(diff);
            }
        }
        if (keywordChange) {
            QMap<QString, QString> keywords;
            keywords.insert(QStringLiteral("keywords"), keywordChange->newValue);
            const std::optional<PublishError> error =
                co_await patch(client, QStringLiteral("appStoreVersionLocalizations"),
                               found.versionLocales.value(locale.locale).id, keywords, cancel);
            if (error) {
                entry.locales.append(failed(locale.locale, label(MetadataField::keywords) +
                                                               QStringLiteral(": ") +
                                                               error->message()));
                // A key without write permission would fail for each later locale as well, so the
                // loop stops sending and marks the rest as not attempted.
                if (error->kind() == PublishError::Kind::keyCannotWrite) {
                    stop = error;
                }
                // After a failed keyword write the title and subtitle of this locale are not sent.
                continue;
            }
            // Recorded only after the service accepted it, so the list holds what really changed
            // even if the title write below fails.
            written.append(fieldChange(*keywordChange));
        }
        // A locale with nothing to change also ends here, as ok with an empty list of fields.
        if (titleChanges.isEmpty()) {
            entry.locales.append({locale.locale, written, true, std::nullopt});
            continue;
        }
        // The blockers make sure the app info localization exists here.
        const InfoLocalization info = found.infoLocales.value(locale.locale);
        // Name and subtitle travel in one PATCH, so they share one outcome. If both were refused,
        // the error starts with their two labels joined by "and".
        QMap<QString, QString> attributes;
        QStringList labels;
        for (const FieldDiff& diff : titleChanges) {
            attributes.insert(rawValue(diff.field), diff.newValue);
            labels.append(label(diff.field));
        }
        const std::optional<PublishError> error = co_await patch(
            client, QStringLiteral("appInfoLocalizations"), info.id, attributes, cancel);
        // Passes on the written list: when the keywords went through and the title did not, the
        // result is a failure that still lists the keyword change.
        if (error) {
            entry.locales.append(failed(locale.locale,
                                        labels.join(QStringLiteral(" and ")) +
                                            QStringLiteral(": ") + error->message(),
                                        written));
            if (error->kind() == PublishError::Kind::keyCannotWrite) {
                stop = error;
            }
            continue;
        }
        for (const FieldDiff& diff : titleChanges) {
            written.append(fieldChange(diff));
        }
        entry.locales.append({locale.locale, written, true, std::nullopt});
    }

    // The stop reason becomes the error of the whole entry only if no locale ended ok. Otherwise
    // it stays with the locale that met it and those after it.
    const bool anyWritten = std::any_of(entry.locales.cbegin(), entry.locales.cend(),
                                        [](const auto& result) { return result.ok; });
    if (stop && !anyWritten) {
        entry.error = stop->message();
    }
    co_return entry;
}

} // namespace vantora::ASCMetadataWriter
