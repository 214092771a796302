/*
 * Decides whether a prepared write may go ahead and carries the preview through JSON and hashing.
 * The decision is worked out from the version problem and the locale previews on each call and is
 * not stored, so it follows any change to them and does not appear in the JSON. Conversion of a
 * single locale is left to LocalePreview, and the order of the locales is kept both ways.
 */
#include "connect/PublishPreview.h"

#include <QJsonArray>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

bool PublishPreview::canWrite() const {
    if (versionProblem || locales.isEmpty()) {
        return false;
    }
    // One unfit locale stops the whole write: with a changed, clean first locale and a second one
    // that has a blocker, the result is false. All locales must pass before changes are looked at,
    // which is why this is a loop of its own.
    for (const LocalePreview& locale : locales) {
        if (!locale.hasLocalization || !locale.blockers.isEmpty() ||
            !locale.validation.issues.isEmpty()) {
            return false;
        }
    }
    // One changed locale is enough here. When every proposed text equals what is there already,
    // the loop finds nothing and the write is refused as empty.
    for (const LocalePreview& locale : locales) {
        if (!locale.changes().isEmpty()) {
            return true;
        }
    }
    return false;
}

QJsonObject PublishPreview::toJson() const {
    QJsonArray localeArray;
    for (const LocalePreview& locale : locales) {
        localeArray.append(locale.toJson());
    }
    // The three arrays are written even when empty, since fromJson requires them. The version keys
    // below appear only when set, so an unknown version and an empty version text stay distinct.
    QJsonObject object{
        {QStringLiteral("appId"), appId},
        {QStringLiteral("appName"), appName},
        {QStringLiteral("locales"), localeArray},
        {QStringLiteral("missingLocales"), QJsonArray::fromStringList(missingLocales)},
        {QStringLiteral("knownLocales"), QJsonArray::fromStringList(knownLocales)},
    };
    if (version) {
        object.insert(QStringLiteral("version"), *version);
    }
    if (versionState) {
        object.insert(QStringLiteral("versionState"), *versionState);
    }
    if (versionProblem) {
        object.insert(QStringLiteral("versionProblem"), *versionProblem);
    }
    return object;
}

PublishPreview PublishPreview::fromJson(const QJsonObject& object) {
    PublishPreview preview;
    preview.appId = requireString(object, QStringLiteral("appId"));
    preview.appName = requireString(object, QStringLiteral("appName"));
    preview.version = optionalString(object, QStringLiteral("version"));
    preview.versionState = optionalString(object, QStringLiteral("versionState"));
    preview.versionProblem = optionalString(object, QStringLiteral("versionProblem"));
    for (const QJsonValue& element : requireArray(object, QStringLiteral("locales"))) {
        preview.locales.append(
            LocalePreview::fromJson(decodeObject(element, QStringLiteral("a locale"))));
    }
    preview.missingLocales = requireStringList(object, QStringLiteral("missingLocales"));
    preview.knownLocales = requireStringList(object, QStringLiteral("knownLocales"));
    return preview;
}

// The optionals are folded in one after another, each starting from the seed the last one
// returned. Passing the original seed again would drop what was hashed before.
size_t qHash(const PublishPreview& preview, size_t seed) {
    seed = qHashMulti(seed, preview.appId, preview.appName, preview.locales,
                      preview.missingLocales, preview.knownLocales);
    seed = ValueHashing::combine(seed, preview.version);
    seed = ValueHashing::combine(seed, preview.versionState);
    return ValueHashing::combine(seed, preview.versionProblem);
}

} // namespace vantora
