/*
 * Keeps the entries as one JSON object under a single user-defaults key. Reading filters that
 * object down to its text members, while a change edits the raw object, so members the reader
 * skips survive the rewrite. Each change reads, edits and writes back the whole object.
 */
#include "plan/AppliedSubtitles.h"

#include <QJsonObject>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"

namespace vantora {

namespace {

QString defaultsKey() {
    return QString::fromUtf16(appliedSubtitlesDefaultsKey);
}

// The stored object as it is, or an empty one when nothing readable is stored.
QJsonObject storedObject(const UserDefaults& defaults) {
    const QString text = defaults.string(defaultsKey()).value_or(QStringLiteral("{}"));
    try {
        return parseJsonObject(text.toUtf8());
    } catch (const DecodingError&) {
        // Unreadable text counts as empty, so the next change starts from an empty object and
        // replaces that text.
        return {};
    }
}

QString compactText(const QJsonObject& object) {
    return QString::fromUtf8(JsonWriter::write(object));
}

} // namespace

QString appliedSubtitleKey(const QString& appId, const QString& storefront) {
    // Only the storefront is lower-cased: "123" and "US" give "123|us".
    return appId + u'|' + storefront.toLower();
}

QMap<QString, QString> appliedSubtitles(const UserDefaults& defaults) {
    const QJsonObject object = storedObject(defaults);
    QMap<QString, QString> subtitles;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isString()) {
            subtitles.insert(it.key(), it.value().toString());
        }
    }
    return subtitles;
}

QString encodeAppliedSubtitles(const QMap<QString, QString>& subtitles) {
    QJsonObject object;
    for (auto it = subtitles.cbegin(); it != subtitles.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    return compactText(object);
}

void setAppliedSubtitle(UserDefaults& defaults, const QString& appId, const QString& storefront,
                        const std::optional<QString>& subtitle) {
    QJsonObject object = storedObject(defaults);
    if (subtitle) {
        object.insert(appliedSubtitleKey(appId, storefront), *subtitle);
    } else {
        // Removing an entry that isn't there changes nothing, but the object is still written
        // back.
        object.remove(appliedSubtitleKey(appId, storefront));
    }
    defaults.setString(defaultsKey(), compactText(object));
}

} // namespace vantora
