/*
 * Builds plan drafts, turns them to and from JSON, and derives the hash that identifies their
 * publishable text. New and decoded drafts pass the same control character check before they are
 * handed out, because the hash joins its fields with those characters. The fields are public, so
 * code that edits one afterwards has to call the check again before relying on the hash. Origins
 * and statuses travel as fixed raw texts, which the JSON and the hash-table hash share.
 */
#include "plan/PlanDraft.h"

#include <QCryptographicHash>
#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/RecordText.h"

namespace vantora {

namespace {

// Stands for an absent field in the hashed text, so a draft without a subtitle and one with an
// empty subtitle get different hashes.
constexpr char16_t absentField = u'\u0000';
// Keeps field boundaries in the hashed text: "ab" then "c" and "a" then "bc" would otherwise both
// join to "abc".
constexpr char16_t fieldSeparator = u'\u001F';

// The lookups from raw text walk these tables. An enumerator added to the header but not here
// could still be written by toJson, yet fromJson would refuse it as unknown.
constexpr PlanDraft::Origin allOrigins[] = {
    PlanDraft::Origin::mcp, PlanDraft::Origin::colarResultado, PlanDraft::Origin::app};
constexpr PlanDraft::Status allStatuses[] = {
    PlanDraft::Status::pending, PlanDraft::Status::published, PlanDraft::Status::discarded};

bool holdsHashControl(const QString& text) {
    return text.contains(QChar(absentField)) || text.contains(QChar(fieldSeparator));
}

bool holdsHashControl(const std::optional<QString>& text) {
    return text && holdsHashControl(*text);
}

// The first hashed field that holds one of the hash's own control characters, by its name.
std::optional<QString> fieldWithHashControl(const PlanDraft& draft) {
    // These checks must cover the same five fields that contentHash joins; a field added there
    // needs one here. Only the first offending field is reported.
    if (holdsHashControl(draft.appId)) {
        return QStringLiteral("app id");
    }
    if (holdsHashControl(draft.locale)) {
        return QStringLiteral("locale");
    }
    if (holdsHashControl(draft.name)) {
        return QStringLiteral("title");
    }
    if (holdsHashControl(draft.subtitle)) {
        return QStringLiteral("subtitle");
    }
    if (holdsHashControl(draft.keywords)) {
        return QStringLiteral("keyword field");
    }
    return std::nullopt;
}

QString hashControlMessage(const QString& fieldName) {
    return QStringLiteral("The draft's %1 holds a control character (U+0000 or U+001F) that a "
                          "draft cannot keep.")
        .arg(fieldName);
}

} // namespace

InvalidDraftError::InvalidDraftError(QString message)
    : Error(std::move(message)) {}

PlanDraft PlanDraft::create(QString appId, std::optional<QString> storefront, QString locale,
                            std::optional<QString> name, std::optional<QString> subtitle,
                            std::optional<QString> keywords, QString rationale, Origin origin,
                            MetadataValidation validation, QDateTime now,
                            std::optional<QUuid> presentationId) {
    // The values follow the declaration order of the members, so reordering the struct means
    // reordering them here and in fromJson. `now` is given twice: a new draft starts with equal
    // creation and update times.
    PlanDraft draft{
        QUuid::createUuid(),
        std::move(appId),
        std::move(storefront),
        std::move(locale),
        std::move(name),
        std::move(subtitle),
        std::move(keywords),
        std::move(rationale),
        origin,
        now,
        now,
        Status::pending,
        std::move(validation),
        presentationId,
    };
    // Runs on the finished draft, so a throw leaves the caller without one.
    draft.checkHashedFields();
    return draft;
}

QString PlanDraft::contentHash() const {
    const QString absent(QChar{absentField});
    // The order is part of the hash: moving, adding or removing a field changes the hash of every
    // draft. Storefront, rationale, dates and status stay out, so marking a draft published keeps
    // its hash. With title "A", no subtitle and keywords "b,c", the text ends in "A", U+001F,
    // U+0000, U+001F, "b,c".
    const QString joined = QStringList{appId, locale, name.value_or(absent),
                                       subtitle.value_or(absent), keywords.value_or(absent)}
                               .join(QChar{fieldSeparator});
    return QString::fromLatin1(
        QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void PlanDraft::checkHashedFields() const {
    if (const auto field = fieldWithHashControl(*this)) {
        throw InvalidDraftError(hashControlMessage(*field));
    }
}

QString PlanDraft::label(Origin origin) {
    switch (origin) {
    case Origin::mcp:
        return QStringLiteral("From your AI (MCP)");
    case Origin::colarResultado:
        return QStringLiteral("From your AI (pasted)");
    case Origin::app:
        return QStringLiteral("Written in Vantora");
    }
    return {};
}

// These texts are what toJson writes and fromJson looks up, so changing one makes drafts already
// written with it unreadable. The display wording in label can change freely.
QString PlanDraft::rawValue(Origin origin) {
    switch (origin) {
    case Origin::mcp:
        return QStringLiteral("mcp");
    case Origin::colarResultado:
        return QStringLiteral("colar_resultado");
    case Origin::app:
        return QStringLiteral("app");
    }
    return {};
}

QString PlanDraft::rawValue(Status status) {
    switch (status) {
    case Status::pending:
        return QStringLiteral("pending");
    case Status::published:
        return QStringLiteral("published");
    case Status::discarded:
        return QStringLiteral("discarded");
    }
    return {};
}

// Compares exactly, case included: "mcp" is found, "MCP" gives nullopt. Going through rawValue
// keeps both directions in step.
std::optional<PlanDraft::Origin> PlanDraft::originFromRawValue(const QString& raw) {
    for (const Origin origin : allOrigins) {
        if (rawValue(origin) == raw) {
            return origin;
        }
    }
    return std::nullopt;
}

std::optional<PlanDraft::Status> PlanDraft::statusFromRawValue(const QString& raw) {
    for (const Status status : allStatuses) {
        if (rawValue(status) == raw) {
            return status;
        }
    }
    return std::nullopt;
}

QJsonObject PlanDraft::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("appId"), appId},
        {QStringLiteral("locale"), locale},
        {QStringLiteral("rationale"), rationale},
        {QStringLiteral("origin"), rawValue(origin)},
        {QStringLiteral("createdAt"), isoSecondText(createdAt)},
        {QStringLiteral("updatedAt"), isoSecondText(updatedAt)},
        {QStringLiteral("status"), rawValue(status)},
        {QStringLiteral("validation"), validation.toJson()},
    };
    // Points at the members instead of copying them; the table is used only within this call.
    const std::pair<const char*, const std::optional<QString>*> optionals[] = {
        {"storefront", &storefront},
        {"name", &name},
        {"subtitle", &subtitle},
        {"keywords", &keywords},
    };
    for (const auto& [key, value] : optionals) {
        // The first dereference gives the optional, the second its text. A present but empty text
        // is written as "", so it reads back as present and keeps the same content hash.
        if (*value) {
            object.insert(QLatin1String(key), **value);
        }
    }
    if (presentationId) {
        object.insert(QStringLiteral("presentationId"), uuidText(*presentationId));
    }
    return object;
}

PlanDraft PlanDraft::fromJson(const QJsonObject& object) {
    const QString originText = requireString(object, QStringLiteral("origin"));
    // Origin and status are resolved before the draft is built, so the error can quote the unknown
    // text.
    const auto decodedOrigin = originFromRawValue(originText);
    if (!decodedOrigin) {
        throw DecodingError(QStringLiteral("Unknown draft origin \"%1\".").arg(originText));
    }
    const QString statusText = requireString(object, QStringLiteral("status"));
    const auto decodedStatus = statusFromRawValue(statusText);
    if (!decodedStatus) {
        throw DecodingError(QStringLiteral("Unknown draft status \"%1\".").arg(statusText));
    }
    std::optional<QUuid> presentation;
    if (const auto text = optionalString(object, QStringLiteral("presentationId"))) {
        presentation = decodeUuidText(*text, QStringLiteral("presentationId"));
    }

    PlanDraft draft{
        decodeUuidText(requireString(object, QStringLiteral("id")), QStringLiteral("id")),
        requireString(object, QStringLiteral("appId")),
        optionalString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("locale")),
        optionalString(object, QStringLiteral("name")),
        optionalString(object, QStringLiteral("subtitle")),
        optionalString(object, QStringLiteral("keywords")),
        requireString(object, QStringLiteral("rationale")),
        *decodedOrigin,
        decodeIsoDateText(requireString(object, QStringLiteral("createdAt")),
                          QStringLiteral("createdAt")),
        decodeIsoDateText(requireString(object, QStringLiteral("updatedAt")),
                          QStringLiteral("updatedAt")),
        *decodedStatus,
        MetadataValidation::fromJson(requireObject(object, QStringLiteral("validation"))),
        presentation,
    };
    // The same check as in create, but reported as a decoding error, so bad stored data does not
    // surface as InvalidDraftError.
    if (const auto field = fieldWithHashControl(draft)) {
        throw DecodingError(hashControlMessage(*field));
    }
    return draft;
}

// Mixes in the fields that the defaulted equality compares, so equal drafts hash equally; a new
// member should be added here too. The seed is threaded through each step, which makes the order
// matter.
size_t qHash(const PlanDraft& draft, size_t seed) {
    seed = qHashMulti(seed, draft.id, draft.appId, draft.locale, draft.rationale,
                      PlanDraft::rawValue(draft.origin), draft.createdAt, draft.updatedAt,
                      PlanDraft::rawValue(draft.status), draft.validation);
    seed = ValueHashing::combine(seed, draft.storefront);
    seed = ValueHashing::combine(seed, draft.name);
    seed = ValueHashing::combine(seed, draft.subtitle);
    seed = ValueHashing::combine(seed, draft.keywords);
    // Hashing the presence flag as well keeps an absent presentation id apart from a present null
    // one.
    return qHashMulti(seed, draft.presentationId.has_value(),
                      draft.presentationId.value_or(QUuid()));
}

} // namespace vantora
