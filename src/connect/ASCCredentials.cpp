/*
 * Checks the API key a user enters, converts it to JSON and back, and keeps that JSON in a secret
 * store. Entered values go through validate, which trims and tests them before a record is made;
 * save and load then use the same fixed store item. Decoding checks the kind and that the strings
 * are there, but does not parse the key text again.
 */
#include "connect/ASCCredentials.h"

#include <QJsonObject>

#include "connect/ASCSigningKey.h"
#include "model/SecretStore.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

QString validationMessage(ASCCredentials::ValidationError::Kind kind) {
    using Kind = ASCCredentials::ValidationError::Kind;
    switch (kind) {
    case Kind::missingKeyID:
        return QStringLiteral("Add the Key ID. It is the part after AuthKey_ in the file name, "
                              "and it is listed next to the key in App Store Connect.");
    case Kind::missingIssuerID:
        return QStringLiteral(
            "Add the Issuer ID. It is shown above the list of team keys in App Store Connect.");
    case Kind::notAPrivateKey:
        // Leaves the switch for the shared return below, so the function has a result on every
        // path.
        break;
    }
    return QStringLiteral("This file is not an App Store Connect private key. Choose the "
                          "AuthKey_\u2026.p8 file you downloaded when you created the key.");
}

// Accepts letters, combining marks and numbers of any script, so an accented letter passes whether
// it is one code point or a letter plus a mark. Spaces, "-" and "_" are refused.
bool isAlphanumeric(char32_t codePoint) {
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

ASCCredentials::ValidationError::ValidationError(Kind kind)
    : Error(validationMessage(kind))
    , m_kind(kind) {}

ASCCredentials ASCCredentials::validate(ASCKeyKind kind, const QString& issuerID,
                                        const QString& keyID, const QString& privateKeyPEM) {
    using Kind = ValidationError::Kind;
    // Trimming comes before the tests, so a field holding only blanks counts as missing.
    const QString trimmedKeyID = TextForms::trimWhitespaceAndNewlines(keyID);
    QString trimmedIssuer = TextForms::trimWhitespaceAndNewlines(issuerID);
    if (trimmedKeyID.isEmpty()) {
        throw ValidationError(Kind::missingKeyID);
    }
    if (kind == ASCKeyKind::team && trimmedIssuer.isEmpty()) {
        throw ValidationError(Kind::missingIssuerID);
    }
    const QString trimmedKey = TextForms::trimWhitespaceAndNewlines(privateKeyPEM);
    // The parsed key is discarded: only whether the text parses matters here, and the record keeps
    // the text itself.
    if (!ASCSigningKey::fromPem(trimmedKey)) {
        throw ValidationError(Kind::notAPrivateKey);
    }
    // An issuer entered for an individual key is dropped, not refused, which keeps the rule that
    // such a record has an empty issuerID.
    if (kind == ASCKeyKind::individual) {
        trimmedIssuer.clear();
    }
    return {kind, trimmedIssuer, trimmedKeyID, trimmedKey};
}

QByteArray ASCCredentials::toJson() const {
    const QJsonObject object{{QStringLiteral("kind"), ascKeyKindRawValue(kind)},
                             {QStringLiteral("issuerID"), issuerID},
                             {QStringLiteral("keyID"), keyID},
                             {QStringLiteral("privateKeyPEM"), privateKeyPEM}};
    JsonWriteOptions options;
    // The base64 text of a PEM key may contain "/", which is then written as "\/"; a JSON reader
    // takes both forms as the same character.
    options.escapeSlashes = true;
    return JsonWriter::write(object, options);
}

ASCCredentials ASCCredentials::fromJson(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    const QString rawKind = requireString(object, QStringLiteral("kind"));
    const std::optional<ASCKeyKind> kind = ascKeyKindFromRawValue(rawKind);
    if (!kind) {
        throw DecodingError(QStringLiteral("\"kind\" is neither team nor individual."));
    }
    return {*kind, requireString(object, QStringLiteral("issuerID")),
            requireString(object, QStringLiteral("keyID")),
            requireString(object, QStringLiteral("privateKeyPEM"))};
}

// The record is taken by value so that the coroutine owns it while suspended; the store is held by
// reference only.
QCoro::Task<void> ASCCredentials::save(ASCCredentials credentials, SecretStore& store) {
    co_await store.write(QString::fromUtf8(credentials.toJson()), keychainItem());
}

std::optional<ASCCredentials> ASCCredentials::load(SecretStore& store) {
    const std::optional<QString> text = store.read(keychainItem());
    if (!text) {
        return std::nullopt;
    }
    // A stored entry that no longer decodes is treated like an absent one.
    try {
        return fromJson(text->toUtf8());
    } catch (const Error&) {
        return std::nullopt;
    }
}

// "AuthKey_AB12CD.p8" loses its extension, then its prefix, and gives "AB12CD". The extension
// itself is not tested, "AuthKey_.p8" gives nothing, and "AuthKey_AB12 (1).p8" fails at the space.
std::optional<QString> keyIDFromFileName(const QString& fileName) {
    QString stem = fileName;
    // Cuts at the last dot only; an earlier dot stays in the id and makes the character test
    // refuse it.
    const qsizetype dot = stem.lastIndexOf(u'.');
    if (dot >= 0) {
        stem.truncate(dot);
    }
    const QString prefix = QStringLiteral("AuthKey_");
    if (!stem.startsWith(prefix)) {
        return std::nullopt;
    }
    const QString id = stem.mid(prefix.size());
    if (id.isEmpty()) {
        return std::nullopt;
    }
    // Goes by code points, so a letter stored as a surrogate pair is judged whole.
    for (char32_t codePoint : id.toUcs4()) {
        if (!isAlphanumeric(codePoint)) {
            return std::nullopt;
        }
    }
    return id;
}

} // namespace vantora
