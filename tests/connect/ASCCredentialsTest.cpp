/*
 * Checks the life of a key record: validation of the typed fields, the messages for failed
 * validation, the key id taken from a file name, and saving to and loading from a store.
 * Validation throws on the first fault it finds, whereas loading answers an unreadable record with
 * no value. The EC keys are generated while the tests run, and a MemoryStore takes the place of a
 * lasting one.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "connect/ASCCredentials.h"
#include "model/MemoryStore.h"

namespace vantora {
namespace {

using Kind = ASCCredentials::ValidationError::Kind;

// Turns the exception from validate into a value, so that cases can sit in a table; no value means
// that the fields were accepted. An exception of another type passes through and fails the test.
std::optional<Kind> failureOf(ASCKeyKind kind, const QString& issuer, const QString& keyID,
                              const QString& pem) {
    try {
        ASCCredentials::validate(kind, issuer, keyID, pem);
        return std::nullopt;
    } catch (const ASCCredentials::ValidationError& error) {
        return error.kind();
    }
}

TEST(ASCCredentialsTest, ValidationKeepsTrimmedFieldsAndDropsAnIndividualIssuer) {
    const QString pem = test::makeEcKeyPem();
    // Spaces, tabs and line breaks around all three fields are cut off, those around the key text
    // included.
    const ASCCredentials team = ASCCredentials::validate(
        ASCKeyKind::team, QStringLiteral(" \tissuer-1\n"), QStringLiteral("\nABC123  "),
        QStringLiteral("\n\n  ") + pem + QStringLiteral("\n\n"));
    EXPECT_EQ(team.kind, ASCKeyKind::team);
    EXPECT_EQ(team.issuerID, QStringLiteral("issuer-1"));
    EXPECT_EQ(team.keyID, QStringLiteral("ABC123"));
    // Key texts are compared without printing them.
    EXPECT_TRUE(team.privateKeyPEM == pem.trimmed());

    const ASCCredentials individual = ASCCredentials::validate(
        ASCKeyKind::individual, QStringLiteral("typed anyway"), QStringLiteral("K1"), pem);
    // An individual key has no issuer, so the one typed is dropped without an error.
    EXPECT_EQ(individual.issuerID, QString());
    EXPECT_EQ(individual.kind, ASCKeyKind::individual);
    // The empty issuer that would fail a team key is accepted here.
    EXPECT_FALSE(failureOf(ASCKeyKind::individual, QString(), QStringLiteral("K1"), pem));
    // The SEC 1 form of the same key is read too.
    EXPECT_FALSE(failureOf(ASCKeyKind::team, QStringLiteral("i"), QStringLiteral("K1"),
                           test::toSec1Pem(pem)));
}

TEST(ASCCredentialsTest, ValidationReportsTheFirstFailingTest) {
    const QString pem = test::makeEcKeyPem();
    // A well-formed EC key on another curve, to show that being readable as a private key is not
    // enough.
    const QString otherCurve = test::makeEcKeyPem("P-384");
    // Has the outer shape of PEM text but a label other than a private key's.
    const QString certificateLike =
        QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----");
    struct Case {
        ASCKeyKind kind;
        QString issuer;
        QString keyID;
        QString pem;
        std::optional<Kind> expected;
    };
    // The cases fix the order of the tests: key id, then issuer, then key text. The first one
    // fails all three and reports the key id; the third has a key id but a blank issuer and bad
    // key text, and reports the issuer. Fields made of white space count as missing.
    const QList<Case> cases{
        {ASCKeyKind::team, QString(), QString(), QStringLiteral("junk"), Kind::missingKeyID},
        {ASCKeyKind::individual, QString(), QStringLiteral(" \n\t"), pem, Kind::missingKeyID},
        {ASCKeyKind::team, QStringLiteral("  "), QStringLiteral("K"), QStringLiteral("junk"),
         Kind::missingIssuerID},
        {ASCKeyKind::team, QStringLiteral("i"), QStringLiteral("K"), QStringLiteral("junk"),
         Kind::notAPrivateKey},
        {ASCKeyKind::team, QStringLiteral("i"), QStringLiteral("K"), otherCurve,
         Kind::notAPrivateKey},
        {ASCKeyKind::team, QStringLiteral("i"), QStringLiteral("K"), certificateLike,
         Kind::notAPrivateKey},
        {ASCKeyKind::individual, QString(), QStringLiteral("K"), QString(), Kind::notAPrivateKey},
    };
    for (const Case& c : cases) {
        // Prints the ids and not the key text when a case fails.
        EXPECT_EQ(failureOf(c.kind, c.issuer, c.keyID, c.pem), c.expected)
            << c.keyID.toStdString() << "/" << c.issuer.toStdString();
    }
}

TEST(ASCCredentialsTest, ValidationSentencesAreTheOnesShown) {
    EXPECT_EQ(ASCCredentials::ValidationError(Kind::notAPrivateKey).message(),
              QStringLiteral("This file is not an App Store Connect private key. Choose the "
                             "AuthKey_\u2026.p8 file you downloaded when you created the key."));
    EXPECT_EQ(
        ASCCredentials::ValidationError(Kind::missingIssuerID).message(),
        QStringLiteral(
            "Add the Issuer ID. It is shown above the list of team keys in App Store Connect."));
}

TEST(ASCCredentialsTest, KeyIDFromFileName) {
    // The prefix must match in case, and the id after it must be one or more letters or digits,
    // letters outside ASCII included. The extension may be absent, but a further one such as
    // ".txt" spoils the match, as does a hyphen or underscore in the id.
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {QStringLiteral("AuthKey_ABC123XYZ.p8"), QStringLiteral("ABC123XYZ")},
        {QStringLiteral("AuthKey_ABC123"), QStringLiteral("ABC123")},
        {QStringLiteral("AuthKey_Ünï.p8"), QStringLiteral("Ünï")},
        {QStringLiteral("AuthKey_.p8"), std::nullopt},
        {QStringLiteral("authkey_ABC.p8"), std::nullopt},
        {QStringLiteral("AuthKey_AB-C.p8"), std::nullopt},
        {QStringLiteral("AuthKey_AB_C.p8"), std::nullopt},
        {QStringLiteral("AuthKey_ABC.p8.txt"), std::nullopt},
        {QStringLiteral("Key_ABC.p8"), std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(keyIDFromFileName(name), expected) << name.toStdString();
    }
}

TEST(ASCCredentialsTest, SavesOneItemAndLoadsItBack) {
    MemoryStore store;
    // An empty store loads as no value, not as an error.
    EXPECT_FALSE(ASCCredentials::load(store));
    const ASCCredentials first{ASCKeyKind::team, QStringLiteral("iss/uer"), QStringLiteral("K1"),
                               test::makeEcKeyPem().trimmed()};
    // Differs from the first record in kind and issuer, so a mix of the two would not compare
    // equal to either.
    ASCCredentials second = first;
    second.kind = ASCKeyKind::individual;
    second.issuerID.clear();
    test::runTask(ASCCredentials::save(second, store));
    // The later save replaces the earlier one, and the load gives back the whole of the first
    // record.
    test::runTask(ASCCredentials::save(first, store));
    EXPECT_TRUE(ASCCredentials::load(store) == first);

    // The stored text escapes slashes (the issuer has one); either form reads back.
    const QString stored = *store.read(QStringLiteral("asc-credentials"));
    EXPECT_TRUE(stored.contains(QStringLiteral("iss\\/uer")));
    // Overwriting with the second record makes sure that the last load reads the text put in after
    // it, not what was left from before.
    test::runTask(ASCCredentials::save(second, store));
    EXPECT_TRUE(ASCCredentials::load(store) == second);
    // Turns "iss\/uer" into "iss/uer" in the stored text; both are valid JSON for the same string.
    store.put(QString(stored).replace(QStringLiteral("\\/"), QStringLiteral("/")),
                QStringLiteral("asc-credentials"));
    EXPECT_TRUE(ASCCredentials::load(store) == first);
}

TEST(ASCCredentialsTest, UnreadableRecordsLoadAsNone) {
    // A complete record from which the broken ones are made by one change apiece.
    const QJsonObject whole{{QStringLiteral("kind"), QStringLiteral("team")},
                            {QStringLiteral("issuerID"), QStringLiteral("i")},
                            {QStringLiteral("keyID"), QStringLiteral("k")},
                            {QStringLiteral("privateKeyPEM"), QStringLiteral("p")}};
    // One body is not JSON at all, the other is valid JSON but an array instead of an object.
    QList<QByteArray> bodies{"not json", "[]"};
    QJsonObject otherKind = whole;
    // The kind is compared with its case, so "Team" is not "team".
    otherKind.insert(QStringLiteral("kind"), QStringLiteral("Team"));
    bodies.append(QJsonDocument(otherKind).toJson());
    // Takes out one of the four keys at a time, which brings the list to seven bodies and shows
    // that no key is optional.
    for (const QString& key : whole.keys()) {
        QJsonObject missing = whole;
        missing.remove(key);
        bodies.append(QJsonDocument(missing).toJson());
    }
    MemoryStore store;
    store.put(QString::fromUtf8(QJsonDocument(whole).toJson()),
                QStringLiteral("asc-credentials"));
    // The unchanged record has to load first; otherwise the failures below could come from a fault
    // in the record they share.
    ASSERT_TRUE(ASCCredentials::load(store));
    for (const QByteArray& body : bodies) {
        store.put(QString::fromUtf8(body), QStringLiteral("asc-credentials"));
        EXPECT_FALSE(ASCCredentials::load(store)) << body.toStdString();
    }
}

} // namespace
} // namespace vantora
