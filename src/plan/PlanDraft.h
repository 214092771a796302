#pragma once

#include <cstddef>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include "plan/MetadataValidation.h"
#include "platform/Error.h"

namespace vantora {

// Raised when a draft's fields cannot be kept as they are.
class InvalidDraftError : public Error {
public:
    explicit InvalidDraftError(QString message);
};

// A proposed title, subtitle and keyword field for one locale of a tracked app, waiting to be
// published or discarded, with the rule findings for its fields.
struct PlanDraft {
    enum class Status { pending, published, discarded };
    enum class Origin { mcp, colarResultado, app };

    QUuid id;
    // App Store id of the tracked app.
    QString appId;
    // Storefront code the draft was made for, when known.
    std::optional<QString> storefront;
    // App Store Connect locale code the fields are made for.
    QString locale;
    // Absent fields keep their live values.
    std::optional<QString> name;
    std::optional<QString> subtitle;
    std::optional<QString> keywords;
    // Why these fields were proposed; may be empty.
    QString rationale;
    Origin origin = Origin::app;
    QDateTime createdAt;
    QDateTime updatedAt;
    Status status = Status::pending;
    MetadataValidation validation;
    // The assistant's options presentation the draft was saved from, if any.
    std::optional<QUuid> presentationId;

    // A new pending draft with a fresh id, made at `now`; throws InvalidDraftError when a field
    // that enters the content hash holds U+0000 or U+001F.
    static PlanDraft create(QString appId, std::optional<QString> storefront, QString locale,
                            std::optional<QString> name, std::optional<QString> subtitle,
                            std::optional<QString> keywords, QString rationale, Origin origin,
                            MetadataValidation validation, QDateTime now,
                            std::optional<QUuid> presentationId = std::nullopt);

    // The 64 lower-case hex digits of the SHA-256 of app id, locale, title, subtitle and keyword
    // field joined by U+001F, an absent field standing as U+0000. A publish confirmation is
    // bound to it, so it changes exactly when a field that would be written changes.
    QString contentHash() const;

    // Throws InvalidDraftError when a hashed field holds U+0000 or U+001F: such a field could
    // make two different drafts share a content hash.
    void checkHashedFields() const;

    // How the drafts list names an origin: "From your AI (MCP)", "From your AI (pasted)",
    // "Written in Vantora".
    static QString label(Origin origin);
    static QString rawValue(Origin origin);
    static QString rawValue(Status status);
    static std::optional<Origin> originFromRawValue(const QString& raw);
    static std::optional<Status> statusFromRawValue(const QString& raw);

    // Dates as ISO 8601 in UTC to the whole second, ids as upper-case text; absent optionals
    // are left out.
    QJsonObject toJson() const;
    // Optional members may be missing; throws DecodingError for a missing required member, an
    // unknown origin or status, or a hashed field holding U+0000 or U+001F.
    static PlanDraft fromJson(const QJsonObject& object);

    bool operator==(const PlanDraft& other) const = default;
};

size_t qHash(const PlanDraft& draft, size_t seed = 0);

} // namespace vantora
