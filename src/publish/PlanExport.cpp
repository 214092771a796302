/*
 * Turns the plan document into JSON from the inside out: the nested structs build their own
 * objects and the top-level toJson gathers them, with arrayOf doing the lists of records. Encoding
 * then hands that object and one fixed set of options to JsonWriter. Two kinds of absence are kept
 * apart: optional parts of the document lose their key, while a keyword's unknown scores keep
 * theirs with a null. Values are not checked on the way, so a fit that is not finite surfaces only
 * when the text is written.
 */
#include "publish/PlanExport.h"

#include <QJsonArray>

#include "platform/RecordText.h"

namespace vantora {

namespace {

// The key stays in the object with a null, so a reader can tell an unknown score from a known 0,
// which is written as 0.
QJsonValue orNull(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Keeps the list's order. An empty list gives an empty array, so its key is still written.
template<typename Record>
QJsonArray arrayOf(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records) {
        array.append(record.toJson());
    }
    return array;
}

} // namespace

QJsonObject PlanExport::App::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    // Unlike a keyword's scores, a missing bundle id is not written as null.
    if (bundleId) {
        object.insert(QStringLiteral("bundle_id"), *bundleId);
    }
    return object;
}

QJsonObject PlanExport::Analysis::toJson() const {
    return QJsonObject{
        {QStringLiteral("judged_at"), isoSecondText(judgedAt)},
        {QStringLiteral("judge"), judge},
        {QStringLiteral("searches"), searches},
    };
}

QJsonObject PlanExport::Suggestion::toJson() const {
    return QJsonObject{
        {QStringLiteral("text"), text},
        {QStringLiteral("fit"), fit},
        {QStringLiteral("why"), why},
        {QStringLiteral("already_there"), alreadyThere},
    };
}

QJsonObject PlanExport::SubtitleProposal::toJson() const {
    return QJsonObject{
        {QStringLiteral("text"), text},
        {QStringLiteral("covers"), QJsonArray::fromStringList(covers)},
    };
}

// The length is written as stored, not counted from the field here; whoever fills the struct must
// keep the two in step.
QJsonObject PlanExport::Plan::toJson() const {
    return QJsonObject{
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("keyword_field"), keywordField},
        {QStringLiteral("keyword_field_length"), keywordFieldLength},
        {QStringLiteral("keyword_field_words"), QJsonArray::fromStringList(keywordFieldWords)},
        {QStringLiteral("title_suggestions"), arrayOf(titleSuggestions)},
        {QStringLiteral("subtitle_suggestions"), arrayOf(subtitleSuggestions)},
        {QStringLiteral("subtitle_proposals"), arrayOf(subtitleProposals)},
    };
}

QJsonObject PlanExport::Live::toJson() const {
    return QJsonObject{
        {QStringLiteral("locale"), locale},
        {QStringLiteral("version"), version},
        {QStringLiteral("name"), name},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("keywords"), keywords},
        {QStringLiteral("is_fallback"), isFallback},
        {QStringLiteral("read_at"), isoSecondText(readAt)},
    };
}

QJsonObject PlanExport::Diff::toJson() const {
    return QJsonObject{
        {QStringLiteral("adds"), QJsonArray::fromStringList(adds)},
        {QStringLiteral("drops"), QJsonArray::fromStringList(drops)},
        {QStringLiteral("keeps"), QJsonArray::fromStringList(keeps)},
        {QStringLiteral("wasted_characters"), wastedCharacters},
    };
}

QJsonObject PlanExport::Keyword::toJson() const {
    return QJsonObject{
        {QStringLiteral("search"), search},
        {QStringLiteral("fit"), fit},
        {QStringLiteral("popularity"), orNull(popularity)},
        {QStringLiteral("difficulty"), orNull(difficulty)},
        {QStringLiteral("chance"), orNull(chance)},
        {QStringLiteral("rank"), orNull(rank)},
        {QStringLiteral("placement"), placement},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("ticked"), ticked},
    };
}

QJsonObject PlanExport::toJson() const {
    QJsonObject object{
        {QStringLiteral("schema_version"), schemaVersion},
        {QStringLiteral("generated_at"), isoSecondText(generatedAt)},
        {QStringLiteral("app"), app.toJson()},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("analysis"), analysis.toJson()},
        {QStringLiteral("plan"), plan.toJson()},
        {QStringLiteral("keywords"), arrayOf(keywords)},
    };
    // The three optionals are tested one by one, so a document can name its locale without having
    // live fields.
    if (locale) {
        object.insert(QStringLiteral("locale"), *locale);
    }
    if (live) {
        object.insert(QStringLiteral("live"), live->toJson());
    }
    if (diff) {
        object.insert(QStringLiteral("diff"), diff->toJson());
    }
    return object;
}

QByteArray PlanExport::encode(bool pretty) const {
    return JsonWriter::write(toJson(), planExportEncoder(pretty));
}

JsonWriteOptions planExportEncoder(bool pretty) {
    JsonWriteOptions options;
    options.pretty = pretty;
    // A slash in a text is written as it is; JSON would also allow it with a backslash in front.
    options.escapeSlashes = false;
    // JSON has no number for NaN or infinity, so the writer would have to put something else in
    // their place. Refusing keeps a made-up fit out of the document, and exportToFile turns the
    // EncodingError into a sentence.
    options.nonFiniteFails = true;
    return options;
}

} // namespace vantora
