/*
 * Signs tokens with a freshly made EC key and checks them from the outside: the text is split at
 * its dots, the parts are decoded, and the JSON is compared byte for byte, so key order and
 * spacing count too. The signature is verified with the same PEM the signer was built from. The
 * fixture fixes the time as well, so the expected claims can be written as plain numbers.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "support/TestKeys.h"
#include "connect/ASCTokenSigner.h"

namespace vantora {
namespace {

// Malformed input makes the decoder give an empty array instead of skipping bad characters, so a
// broken part fails the comparison that follows.
QByteArray fromBase64Url(const QString& part) {
    return QByteArray::fromBase64(part.toLatin1(), QByteArray::Base64UrlEncoding |
                                                       QByteArray::AbortOnBase64DecodingErrors);
}

class ASCTokenSignerTest : public ::testing::Test {
protected:
    ASCTokenSigner signer(ASCKeyKind kind, const QString& keyID = QStringLiteral("KEY123")) {
        // Only a team key carries an issuer, which becomes the "iss" claim; an individual key
        // leaves it empty and gets "sub":"user" instead.
        const ASCCredentials credentials{
            kind, kind == ASCKeyKind::team ? QStringLiteral("iss-9") : QString(), keyID, pem};
        return {credentials, *ASCSigningKey::fromPem(pem)};
    }

    QString pem = test::makeEcKeyPem();
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
};

TEST_F(ASCTokenSignerTest, SignsAVerifiableRawSignatureOverHeaderAndClaims) {
    const QString token = signer(ASCKeyKind::team, QStringLiteral("AB/12")).sign(900, now);
    EXPECT_FALSE(token.contains(u'=') || token.contains(u'+') || token.contains(u'/'));
    const QStringList parts = token.split(u'.');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(fromBase64Url(parts[0]), QByteArray(R"({"alg":"ES256","kid":"AB/12","typ":"JWT"})"));
    // The issue time is set 30 seconds back, 1700000000 - 30 = 1699999970, while the expiry counts
    // from now itself: 1700000000 + 900.
    EXPECT_EQ(fromBase64Url(parts[1]),
              QByteArray(R"({"aud":"appstoreconnect-v1","exp":1700000900,"iat":1699999970,)"
                         R"("iss":"iss-9"})"));
    const QByteArray signature = fromBase64Url(parts[2]);
    EXPECT_EQ(signature.size(), 64);
    const QByteArray input = (parts[0] + u'.' + parts[1]).toLatin1();
    EXPECT_TRUE(test::verifiesES256(pem, input, signature));
    // One extra byte, and then an unrelated key, must both fail; otherwise a verifier that accepts
    // everything would pass the check above.
    EXPECT_FALSE(test::verifiesES256(pem, input + "x", signature));
    EXPECT_FALSE(test::verifiesES256(test::makeEcKeyPem(), input, signature));
}

TEST_F(ASCTokenSignerTest, ClaimsFollowTheKindTimesAndScope) {
    struct Case {
        ASCKeyKind kind;
        double lifetime;
        qint64 nowMs;
        std::optional<QStringList> scope;
        QByteArray claims;
    };
    // Times are cut to whole seconds: the 900 ms in the first case vanish, and a lifetime of 60.7
    // adds 60. A lifetime of 5000 is capped at 1170, giving the same expiry as asking for 1170.
    // The scope claim appears only when a scope is passed.
    const QList<Case> cases{
        {ASCKeyKind::individual, 900, 1'700'000'000'900, std::nullopt,
         R"({"aud":"appstoreconnect-v1","exp":1700000900,"iat":1699999970,"sub":"user"})"},
        {ASCKeyKind::team, 1170, 1'700'000'000'000, std::nullopt,
         R"({"aud":"appstoreconnect-v1","exp":1700001170,"iat":1699999970,"iss":"iss-9"})"},
        {ASCKeyKind::team, 5000, 1'700'000'000'000, std::nullopt,
         R"({"aud":"appstoreconnect-v1","exp":1700001170,"iat":1699999970,"iss":"iss-9"})"},
        {ASCKeyKind::individual, 60.7, 1'700'000'000'000,
         QStringList{QStringLiteral("GET /v1/apps"), QStringLiteral("b")},
         R"({"aud":"appstoreconnect-v1","exp":1700000060,"iat":1699999970,)"
         R"("scope":["GET /v1/apps","b"],"sub":"user"})"},
    };
    for (const Case& c : cases) {
        const QString token = signer(c.kind).sign(
            c.lifetime, QDateTime::fromMSecsSinceEpoch(c.nowMs, Qt::UTC), c.scope);
        EXPECT_EQ(fromBase64Url(token.split(u'.').value(1)), c.claims);
    }
}

} // namespace
} // namespace vantora
