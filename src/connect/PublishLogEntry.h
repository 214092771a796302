#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include "plan/MetadataField.h"
#include "connect/PublishSource.h"

namespace vantora {

// The record of one write of listing fields to App Store Connect, locale by locale. Identified
// by `id`; never changed once logged.
struct PublishLogEntry {
    // One field as App Store Connect had it and as it was written.
    struct FieldChange {
        MetadataField field = MetadataField::name;
        QString before;
        QString after;

        QJsonObject toJson() const;
        static FieldChange fromJson(const QJsonObject& object);

        bool operator==(const FieldChange& other) const = default;
    };

    // What the write did in one locale.
    struct LocaleResult {
        QString locale;
        QList<FieldChange> fields;
        // The locale was written.
        bool ok = false;
        // Why it was not, when known.
        std::optional<QString> error;

        QJsonObject toJson() const;
        static LocaleResult fromJson(const QJsonObject& object);

        bool operator==(const LocaleResult& other) const = default;
    };

    QUuid id;
    // When the write began.
    QDateTime date;
    QString appId;
    // The app's name as the caller showed it when the write began.
    QString appName;
    // Version string written to; empty when the write stopped before App Store Connect was read.
    QString version;
    // Where the request came from, and where the user confirmed the write.
    PublishSource source = PublishSource::app;
    PublishSource confirmedIn = PublishSource::app;
    // The draft that was published, when the fields came from one.
    std::optional<QUuid> draftId;
    // One per locale the write handled; empty when it stopped before any.
    QList<LocaleResult> locales;
    // Why the write failed as a whole.
    std::optional<QString> error;

    // Some locale was written, and something else failed: the whole write or another locale.
    bool isPartial() const;

    // Dates as ISO 8601 in UTC to the whole second, ids as upper-case text; absent optionals are
    // left out.
    QJsonObject toJson() const;
    // Only "draftId" and the two "error" keys may be missing; throws DecodingError, also for a
    // source or confirmation side other than "app" and "mcp".
    static PublishLogEntry fromJson(const QJsonObject& object);

    bool operator==(const PublishLogEntry& other) const = default;
};

size_t qHash(const PublishLogEntry::FieldChange& change, size_t seed = 0);
size_t qHash(const PublishLogEntry::LocaleResult& result, size_t seed = 0);
size_t qHash(const PublishLogEntry& entry, size_t seed = 0);

} // namespace vantora
