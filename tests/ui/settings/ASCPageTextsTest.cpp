/*
 * Pins the wording and statuses that ASCPageTexts derives from app lists, probe results, report
 * setup states and credentials, and the condition under which KeyEntryForm allows connecting.
 * Three of the tests loop over a table of inputs and expected results; the one for setup and key
 * texts checks single calls. The functions are called without a page or form object, so the tests
 * build plain values and share no state.
 */
#include <gtest/gtest.h>

#include "ui/settings/ASCPageTexts.h"
#include "ui/settings/KeyEntryForm.h"

namespace vantora {
namespace {

QList<ASCApp> ascTextsApps(const QStringList& names) {
    QList<ASCApp> apps;
    // The size is read before the append, so IDs run "1", "2", "3" in list order.
    for (const QString& name : names) {
        apps.append(ASCApp{QString::number(apps.size() + 1), name, {}, {}});
    }
    return apps;
}

TEST(ASCPageTextsTest, AppsSentenceNamesFewAndCountsMany) {
    // Up to three names are joined in full. From four on, the count comes first, then two names
    // cut at their first " - ", then the rest as a number: five apps give 5 - 2 = "3 more", and
    // "Beta - x - y" shrinks to "Beta". The unspaced hyphen in "A-B" does not cut, and markup
    // characters come through unchanged.
    const struct {
        QStringList names;
        QString sentence;
    } cases[] = {
        {{}, "None found"},
        {{"Alpha - Keyword tool"}, "Alpha - Keyword tool"},
        {{"Alpha - Keyword tool", "Beta", "Gamma"}, "Alpha - Keyword tool, Beta, Gamma"},
        {{"Alpha - Keyword tool", "Beta", "Gamma", "Delta"}, "4 apps: Alpha, Beta and 2 more"},
        {{"Alpha - Keyword tool", "Beta - x - y", "Gamma", "Delta", "Epsilon"},
         "5 apps: Alpha, Beta and 3 more"},
        {{"A-B", "<b>C</b>", "x", "y"}, "4 apps: A-B, <b>C</b> and 2 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join('|').toStdString());
        EXPECT_EQ(ASCPageTexts::appsSummary(ascTextsApps(c.names)), c.sentence);
    }
}

TEST(ASCPageTextsTest, CapabilityLinesFollowTheProbe) {
    // An empty creates means the probe gave no answer and maps to unknown, while false maps to
    // warning, not no. Both carry an info text; true has none.
    const struct {
        bool reads;
        std::optional<bool> creates;
        CapabilityStatus listings;
        CapabilityStatus reports;
        bool reportInfo;
    } cases[] = {
        {true, true, CapabilityStatus::yes, CapabilityStatus::yes, false},
        {false, false, CapabilityStatus::no, CapabilityStatus::warning, true},
        {true, std::nullopt, CapabilityStatus::yes, CapabilityStatus::unknown, true},
    };
    for (const auto& c : cases) {
        ASCCapabilities able;
        able.readsListings = c.reads;
        able.createsReports = c.creates;
        const auto lines = ASCPageTexts::capabilityLines(able);
        // ASSERT leaves the test on a mismatch, so the indexing below never reaches past the list.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].status, c.listings);
        EXPECT_FALSE(lines[0].info);
        EXPECT_EQ(lines[1].status, c.reports);
        EXPECT_EQ(lines[1].info.has_value(), c.reportInfo);
    }
}

TEST(ASCPageTextsTest, ReportSetupAndKeyTexts) {
    // A fixed locale keeps the expected "Mar 5, 2026" independent of the machine's settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    using Setup = ASCSession::ReportSetup;
    const QDateTime day(QDate(2026, 3, 5), QTime(12, 0));
    EXPECT_EQ(ASCPageTexts::reportSetupLine(Setup::requested(day), english).text,
              "Requested Mar 5, 2026. First data within about two days.");
    EXPECT_EQ(ASCPageTexts::reportSetupLine(Setup::failed("No <b>way</b>"), english).text,
              "No <b>way</b>");
    EXPECT_TRUE(
        ASCPageTexts::reportSetupLine(Setup::of(Setup::Kind::requesting), english).text.isEmpty());
    EXPECT_EQ(ASCPageTexts::reportSetupLine(Setup::of(Setup::Kind::needsAdmin), english).symbol,
              "exclamationmark.triangle");

    ASCCredentials team{ASCKeyKind::team, "issuer", "ABC123XYZ", "pem"};
    EXPECT_EQ(ASCPageTexts::keyValue(team), "Team key ABC123XYZ");
    // Only the kind changes, so the new prefix must come from it and not from the issuer, which is
    // still set.
    team.kind = ASCKeyKind::individual;
    EXPECT_EQ(ASCPageTexts::keyValue(team), "Individual key ABC123XYZ");
    EXPECT_EQ(ASCPageTexts::keyCreationPageURL().path(), "/access/integrations/api");
    EXPECT_EQ(ASCPageTexts::keyCreationPageURL().scheme(), "https");
}

TEST(ASCPageTextsTest, ConnectNeedsAKeyAndBothIDs) {
    // Spaces around a key ID, as in " ABC ", do not block connecting, but an empty issuer does,
    // even with a key and key ID present.
    const struct {
        bool hasKey;
        QString keyID;
        QString issuer;
        bool able;
    } cases[] = {
        {true, "ABC", "69a6", true},   {false, "ABC", "69a6", false}, {true, "  \t", "69a6", false},
        {true, " ABC ", "69a6", true}, {true, "ABC", "", false},      {true, "\n", "69a6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyID.toStdString() + "|" + c.issuer.toStdString());
        EXPECT_EQ(KeyEntryForm::canConnect(c.hasKey, c.keyID, c.issuer), c.able);
    }
}

} // namespace
} // namespace vantora
