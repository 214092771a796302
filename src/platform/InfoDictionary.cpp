/*
 * Resolves settings by key from a built-in table, with the environment able to replace values but
 * not to add keys. Lookups pass through value(), which consults the table first; string() narrows
 * its result to non-empty text, and settingsDigest() hashes what it gives for the keys that start
 * with Vantora. Environment values are not kept between calls, so a variable changed while the
 * program runs shows in the next call.
 */
#include "platform/InfoDictionary.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>

namespace vantora {

namespace {

#ifndef VANTORA_SHORT_VERSION
#error "the build gives the version (VANTORA_SHORT_VERSION and VANTORA_BUILD_NUMBER)"
#endif

const QHash<QString, QVariant>& builtInValues() {
    // Made once, on the first call, so iterators taken from separate calls belong to the same
    // table.
    static const QHash<QString, QVariant> values = {
        {QStringLiteral("VantoraAPIBaseURL"), QStringLiteral("https://api.vantora.app")},
        {QStringLiteral("VantoraSupabaseURL"), QStringLiteral("https://auth.vantora.app")},
        {QStringLiteral("VantoraSupabasePublishableKey"), QString()},
        {QStringLiteral("VantoraAppStoreURL"), QStringLiteral("https://itunes.apple.com")},
        {QStringLiteral("VantoraAppStoreHintsURL"),
         QStringLiteral("https://search.itunes.apple.com")},
        {QStringLiteral("VantoraAppStoreConnectURL"),
         QStringLiteral("https://api.appstoreconnect.apple.com")},
        // None is built in; a user or a packager names one through the environment.
        {QStringLiteral("VantoraUpdateFeedURL"), QString()},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(VANTORA_SHORT_VERSION)},
        {QStringLiteral("CFBundleVersion"), QStringLiteral(VANTORA_BUILD_NUMBER)},
    };
    return values;
}

} // namespace

std::optional<QVariant> InfoDictionary::builtInValue(const QString& key) {
    const auto& values = builtInValues();
    const auto found = values.constFind(key);
    if (found == values.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QVariant> InfoDictionary::value(const QString& key) {
    auto builtIn = builtInValue(key);
    if (!builtIn) {
        return std::nullopt;
    }
    const QByteArray variable = key.toUtf8();
    // A variable set to nothing still counts as set: its empty text replaces the built-in value,
    // and string() then reports none.
    if (qEnvironmentVariableIsSet(variable.constData())) {
        return QVariant(qEnvironmentVariable(variable.constData()));
    }
    return builtIn;
}

QString InfoDictionary::settingsDigest() {
    QStringList keys;
    for (auto entry = builtInValues().cbegin(); entry != builtInValues().cend(); ++entry) {
        if (entry.key().startsWith(QLatin1String("Vantora"))) {
            keys.append(entry.key());
        }
    }
    // The order of a QHash can differ from run to run; unsorted, equal settings could give
    // different digests.
    std::sort(keys.begin(), keys.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& key : keys) {
        // A setting given empty differs from one left to the build, so each is marked.
        const QByteArray variable = key.toUtf8();
        const bool given = qEnvironmentVariableIsSet(variable.constData());
        // The closing NUL keeps one entry from running into the next. value() cannot be absent
        // here, as the keys come from the table itself.
        hash.addData(variable + (given ? "=" : ":") + value(key)->toString().toUtf8() + '\0');
    }
    // 32 hex digits stand for the first 16 of the hash's 32 bytes.
    return QString::fromLatin1(hash.result().toHex().left(32));
}

std::optional<QString> InfoDictionary::string(const QString& key) {
    const auto found = value(key);
    if (!found || found->metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    QString text = found->toString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace vantora
