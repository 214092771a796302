/*
 * Checks the one-time tokens that tie a confirmation to a draft, a set of locales and a content
 * hash. The fixture gives ConfirmationTokens a clock that reads the fixture's own time, so a test
 * can move time between issue and verify. An empty optional from verify means accepted; otherwise
 * the value names the refusal.
 */
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "assistant/ConfirmationTokens.h"

using namespace vantora;
using Refusal = ConfirmationTokens::Refusal;

namespace {

class ConfirmationTokensTest : public ::testing::Test {
protected:
    // The lambda reads now at call time, and now is declared before tokens, so it exists when
    // tokens is built.
    ConfirmationTokensTest()
        : tokens([this] { return now; }) {}

    // The default puts pt-BR first while the accepted verify calls put en-US first, so acceptance
    // also shows that locale order does not count.
    QString issue(const QStringList& locales = {"pt-BR", "en-US"}) {
        return tokens.issue(draft, locales, "hash-1").token;
    }

    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    ConfirmationTokens tokens;
    QUuid draft = QUuid::createUuid();
};

TEST_F(ConfirmationTokensTest, TokensAreLongRandomHex) {
    const ConfirmationTokens::Issued issued = tokens.issue(draft, {"en-US"}, "hash-1");
    const QRegularExpression shape("^vnt_[0-9a-f]{48}$");
    EXPECT_TRUE(shape.match(issued.token).hasMatch()) << issued.token.toStdString();
    EXPECT_EQ(issued.token.size(), 52);
    EXPECT_EQ(issued.expires, now.addSecs(300));
    EXPECT_NE(issue(), issue());
}

TEST_F(ConfirmationTokensTest, AcceptsTheMatchingConfirmationOnce) {
    const QString token = issue();
    EXPECT_EQ(tokens.verify(token, draft, {"en-US", "pt-BR"}, "hash-1"), std::nullopt);
    EXPECT_EQ(tokens.verify(token, draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Unknown);
}

TEST_F(ConfirmationTokensTest, RefusesMismatchesAndSpendsTheToken) {
    struct Case {
        const char* name;
        QUuid draftId;
        QStringList locales;
        QString contentHash;
        Refusal refusal;
    };
    // The repeated locale names the same two distinct locales as the grant, so comparing plain
    // sets would accept it. The last case is wrong on three counts and must report the draft.
    const Case cases[] = {
        {"other draft", QUuid::createUuid(), {"en-US", "pt-BR"}, "hash-1", Refusal::OtherDraft},
        {"fewer locales", draft, {"en-US"}, "hash-1", Refusal::OtherLocales},
        {"repeated locale", draft, {"en-US", "en-US", "pt-BR"}, "hash-1", Refusal::OtherLocales},
        {"changed content", draft, {"pt-BR", "en-US"}, "hash-2", Refusal::ContentChanged},
        {"draft before locales", QUuid::createUuid(), {"fr-FR"}, "hash-2", Refusal::OtherDraft},
    };
    for (const Case& c : cases) {
        const QString token = issue();
        EXPECT_EQ(tokens.verify(token, c.draftId, c.locales, c.contentHash), c.refusal) << c.name;
        EXPECT_EQ(tokens.verify(token, draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Unknown)
            << c.name;
    }
}

TEST_F(ConfirmationTokensTest, MissingTokensSpendNothing) {
    const QString token = issue();
    EXPECT_EQ(tokens.verify(std::nullopt, draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Missing);
    EXPECT_EQ(tokens.verify(QString(), draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Missing);
    EXPECT_EQ(tokens.verify("vnt_0000", draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Unknown);
    EXPECT_EQ(tokens.verify(token, draft, {"en-US", "pt-BR"}, "hash-1"), std::nullopt);
}

TEST_F(ConfirmationTokensTest, ExpiresAfterFiveMinutes) {
    const QString early = issue();
    const QString late = issue();
    // At 299 seconds the token still works; one second more reaches the 300 of its expiry, and
    // that instant counts as expired.
    now = now.addSecs(299);
    EXPECT_EQ(tokens.verify(early, draft, {"en-US", "pt-BR"}, "hash-1"), std::nullopt);
    now = now.addSecs(1);
    // Expiry is tested before the draft.
    EXPECT_EQ(tokens.verify(late, QUuid::createUuid(), {"en-US", "pt-BR"}, "hash-1"),
              Refusal::Expired);
}

TEST_F(ConfirmationTokensTest, IssuingPrunesExpiredGrants) {
    const QString stale = issue();
    now = now.addSecs(300);
    issue();
    // Unknown instead of Expired shows that the second issue removed the grant.
    EXPECT_EQ(tokens.verify(stale, draft, {"en-US", "pt-BR"}, "hash-1"), Refusal::Unknown);
}

} // namespace
