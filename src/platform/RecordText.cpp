/*
 * Converts ids and moments to record text and back; the decoders throw rather than return a null
 * or invalid value for unreadable text.
 */
#include "platform/RecordText.h"

#include "platform/JsonDecode.h"

namespace vantora {

QString uuidText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QUuid decodeUuidText(const QString& text, const QString& key) {
    const QUuid uuid = QUuid::fromString(text);
    // A null result means unreadable text or the all-zero UUID, so it passes only when the text
    // spells that UUID. The length check turns away the 38-character braced form.
    if (text.size() != 36 || (uuid.isNull() && text != uuidText(QUuid()))) {
        throw DecodingError(QStringLiteral("Expected a UUID for \"%1\".").arg(key));
    }
    return uuid;
}

QString isoSecondText(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODate);
}

QDateTime decodeIsoDateText(const QString& text, const QString& key) {
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        throw DecodingError(QStringLiteral("Expected an ISO 8601 date for \"%1\".").arg(key));
    }
    return date;
}

} // namespace vantora
