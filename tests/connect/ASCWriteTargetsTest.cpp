/*
 * Checks the two stages before metadata is written. Reading gathers the version and app info being
 * prepared, with their localizations, and the live texts into one Targets value. Previewing then
 * compares requested changes with that value and lists the differences, the blockers and the
 * locales left out; its tests build Targets by hand and need no server. A version that cannot be
 * written is recorded in Targets as a problem, while a failed request ends the read with an
 * exception.
 */
#include <gtest/gtest.h>

#include "support/ConnectTestSupport.h"
#include "support/FakeWriteAccount.h"
#include "connect/ASCError.h"
#include "connect/ASCMetadataWriter.h"

namespace vantora::test {
namespace {

using namespace ASCMetadataWriter;

class ASCWriteTargetsTest : public ASCClientTest {
protected:
    // App id 9 is the one used in the request paths these tests script and look up.
    Targets read() { return runVirtual(targets(QStringLiteral("9"), client)); }

    FakeWriteAccount account{server};
};

TEST_F(ASCWriteTargetsTest, ReadsThePreparedSidesAndTheLiveTexts) {
    // The older version being prepared wins over the newer one with Apple.
    account.versions({{"3", "2.1", "WAITING_FOR_REVIEW", "2026-03-01T00:00:00Z"},
                      {"1", "1.0", "READY_FOR_SALE", "2026-01-01T00:00:00Z"},
                      {"2", "2.0", "PREPARE_FOR_SUBMISSION", "2026-02-01T00:00:00Z"}});
    // Version 1 is the released one, so its keywords become the live ones; version 2 supplies the
    // localizations that can be edited. Version 3 is with Apple and gets no localizations, as none
    // are read for it.
    account.versionLocales("1", {{"en-US", "old"}, {"ja", "古い"}});
    account.versionLocales("2", {{"en-US", "new"}, {"en-US", "newer"}});
    account.infos({{"live", "READY_FOR_DISTRIBUTION"}, {"next", "PREPARE_FOR_SUBMISSION"}});
    account.infoLocales("live", {{"en-US", "Tidewell", "Tides"}, {"fr-FR", "Marée", ""}});
    account.infoLocales("next", {{"de-DE", "Gezeiten", "Ebbe"}});

    const Targets found = read();
    EXPECT_EQ(found.versionId, QStringLiteral("2"));
    EXPECT_EQ(found.versionString, QStringLiteral("2.0"));
    EXPECT_EQ(found.versionState, QStringLiteral("PREPARE_FOR_SUBMISSION"));
    EXPECT_FALSE(found.versionProblem);
    // The last localization of a locale wins.
    EXPECT_EQ(found.versionLocales,
              (QMap<QString, VersionLocalization>{{"en-US", {"2-en-US", "newer"}}}));
    EXPECT_EQ(found.infoId, QStringLiteral("next"));
    EXPECT_EQ(found.infoState, QStringLiteral("PREPARE_FOR_SUBMISSION"));
    EXPECT_EQ(found.infoLocales,
              (QMap<QString, InfoLocalization>{{"de-DE", {"next-de-DE", "Gezeiten", "Ebbe"}}}));
    // Live texts join two sources by locale: name and subtitle from the live app info, keywords
    // from the released version. A locale found in only one of them gets empty strings for the
    // rest, so "ja" has keywords only and "fr-FR" has a name only.
    EXPECT_EQ(found.live, (QMap<QString, LiveTexts>{{"en-US", {"Tidewell", "Tides", "old"}},
                                                    {"fr-FR", {"Marée", "", ""}},
                                                    {"ja", {"", "", "古い"}}}));

    const ReceivedRequest versions =
        server.requests("GET", QStringLiteral("/v1/apps/9/appStoreVersions")).value(0);
    EXPECT_EQ(versions.query,
              (QList<std::pair<QString, QString>>{{"filter[platform]", "IOS"}, {"limit", "50"}}));
    // Two lists, the localizations of versions 1 and 2, and those of the two app infos: 2 + 2 + 2.
    // A read for version 3 would make it seven.
    EXPECT_EQ(server.requests().size(), 6);
}

TEST_F(ASCWriteTargetsTest, APreparedVersionWithoutANumberHasNone) {
    account.versions({{"5", std::nullopt, "PREPARE_FOR_SUBMISSION", "2026-02-01"}});
    account.versionLocales("5", {{"en-US", "tide"}});
    account.infos({});
    const Targets found = read();
    EXPECT_EQ(found.versionId, QStringLiteral("5"));
    // The missing number stays absent rather than turning into an empty string, and the version
    // can still be used through its id.
    EXPECT_EQ(found.versionString, std::nullopt);
    EXPECT_EQ(found.versionState, QStringLiteral("PREPARE_FOR_SUBMISSION"));
    EXPECT_EQ(found.versionLocales.value("en-US").keywords, QStringLiteral("tide"));
}

TEST_F(ASCWriteTargetsTest, TellsWhyNoVersionCanBeWritten) {
    account.versions(
        {{"4", "1.4", "IN_REVIEW", "2026-02-01"}, {"3", "1.3", "READY_FOR_SALE", "2026-01-01"}});
    account.versionLocales("3", {{"en-US", "tide"}});
    account.infos({{"live", "READY_FOR_DISTRIBUTION"}});
    account.infoLocales("live", {});
    Targets found = read();
    // The number and state of the blocked version are found only inside the problem. The three
    // version fields stay empty, so code that tests the id cannot take it for a version to write
    // to.
    EXPECT_EQ(found.versionProblem,
              PublishError::versionInReview(QStringLiteral("1.4"), QStringLiteral("IN_REVIEW")));
    EXPECT_TRUE(found.versionProblem->message().contains(QStringLiteral("(in review)")));
    EXPECT_FALSE(found.versionId || found.versionString || found.versionState);
    EXPECT_TRUE(found.versionLocales.isEmpty());
    // The live texts are still read, so a preview can be shown while writing is blocked.
    EXPECT_EQ(found.live.value("en-US").keywords, QStringLiteral("tide"));
    // Without an app info being prepared, the first one's state is told.
    EXPECT_FALSE(found.infoId);
    EXPECT_EQ(found.infoState, QStringLiteral("READY_FOR_DISTRIBUTION"));
    EXPECT_TRUE(
        server.requests("GET", "/v1/appStoreVersions/4/appStoreVersionLocalizations").isEmpty());

    // Replaces both lists, so this read finds no version at all and reports a different problem
    // from the one under review.
    account.versions({});
    account.infos({});
    found = read();
    EXPECT_EQ(found.versionProblem, PublishError::noEditableVersion());
    EXPECT_FALSE(found.infoState);
    EXPECT_TRUE(found.live.isEmpty());
}

TEST_F(ASCWriteTargetsTest, EqualDatesKeepTheServiceOrderAndUndatedVersionsComeLast) {
    // All three versions are being prepared, so only the ordering decides. The undated one loses
    // although it is listed first and has the highest number; the other two share a date, and the
    // one listed earlier wins.
    account.versions({{"undated", "9.0", "PREPARE_FOR_SUBMISSION", std::nullopt},
                      {"first", "2.0", "PREPARE_FOR_SUBMISSION", "2026-02-01"},
                      {"second", "2.1", "PREPARE_FOR_SUBMISSION", "2026-02-01"}});
    account.versionLocales("first", {});
    account.infos({});
    EXPECT_EQ(read().versionId, QStringLiteral("first"));

    // A version without attributes has no state: never live, editable or in review.
    server.answer("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                  FakeAnswer::json(200, R"({"data":[{"type":"appStoreVersions","id":"bare"}]})"));
    EXPECT_EQ(read().versionProblem, PublishError::noEditableVersion());
}

TEST_F(ASCWriteTargetsTest, AFailedReadEndsTheWholeRead) {
    account.standard();
    // Overrides one answer of a complete account, so the refused list is the only thing wrong. The
    // read throws instead of returning Targets with the app info part left empty.
    server.answer("GET", QStringLiteral("/v1/apps/9/appInfos"), FakeAnswer::json(403, "{}"));
    EXPECT_THROW(read(), ASCError);
}

// Targets with a version being prepared ("2.0") and an app info being prepared.
Targets preparedTargets() {
    Targets targets;
    targets.versionId = QStringLiteral("2");
    targets.versionString = QStringLiteral("2.0");
    targets.versionState = QStringLiteral("PREPARE_FOR_SUBMISSION");
    targets.versionLocales = {{"en-US", {"v-en", "tide,moon"}}};
    targets.infoId = QStringLiteral("next");
    targets.infoState = QStringLiteral("PREPARE_FOR_SUBMISSION");
    targets.infoLocales = {{"en-US", {"i-en", "Tidewell", "Tides"}},
                           {"fr-FR", {"i-fr", "Tidewell", "Marées"}},
                           {"ja", {"i-ja", "Tidewell", ""}}};
    targets.live = {{"en-US", {"Tidewell", "Old tides", "tide"}},
                    {"fr-FR", {"Tidewell", "Marées", "marée"}}};
    return targets;
}

// An absent value means that the field is not part of the change, which is different from setting
// it to an empty text. Without a plan locale the change counts as made for its own locale.
LocaleChange change(const QString& locale, std::optional<QString> name,
                    std::optional<QString> subtitle, std::optional<QString> keywords,
                    const QString& planLocale = QString()) {
    return {locale, std::move(name), std::move(subtitle), std::move(keywords),
            planLocale.isEmpty() ? locale : planLocale};
}

// The part in brackets is the app info's state in lower-case words; it is left out when no state
// is known.
const QString lockedFirstInfo = QStringLiteral(
    "The title and subtitle are locked: App Store Connect has no app info being prepared (ready "
    "for distribution). They change with a new version.");

TEST(ASCWritePreviewTest, DiffsFieldsAgainstWhereTheyWouldBeWritten) {
    const Targets targets = preparedTargets();
    const LocalePreview en =
        checkLocales(change("en-US", "Tidewell", std::nullopt, "sea,moon"), targets, true);
    // Each diff holds the field, the live text, the text it would replace and the new text, in
    // that order. The unchanged name is still listed, while the subtitle, which was not asked for,
    // is not.
    EXPECT_EQ(en.fields,
              (QList<FieldDiff>{{MetadataField::name, "Tidewell", "Tidewell", "Tidewell"},
                                {MetadataField::keywords, "tide", "tide,moon", "sea,moon"}}));
    EXPECT_TRUE(en.hasLocalization);
    EXPECT_TRUE(en.blockers.isEmpty());
    EXPECT_TRUE(en.validation.issues.isEmpty());

    // Without a version being prepared the write would land on the live texts.
    Targets liveOnly;
    // With no version being prepared the live texts stand in for the editable ones, so both
    // columns show "tide". The version problem is not repeated as a blocker of the locale, and a
    // subtitle equal to the live one needs no app info, so nothing blocks here.
    liveOnly.versionProblem = PublishError::noEditableVersion();
    liveOnly.live = targets.live;
    const LocalePreview live =
        checkLocales(change("en-US", std::nullopt, "Old tides", "tide,sea"), liveOnly, false);
    EXPECT_EQ(live.fields,
              (QList<FieldDiff>{{MetadataField::subtitle, "Old tides", "Old tides", "Old tides"},
                                {MetadataField::keywords, "tide", "tide", "tide,sea"}}));
    EXPECT_TRUE(live.blockers.isEmpty());
    EXPECT_FALSE(live.hasLocalization);

    // A locale known nowhere has no live or editable texts.
    const LocalePreview unknown =
        checkLocales(change("it", std::nullopt, std::nullopt, "marea"), targets, true);
    // Absent, not empty, texts tell that the locale has no entry. A keyword change without a
    // localization in the version adds no blocker; it shows only in hasLocalization.
    EXPECT_EQ(unknown.fields,
              (QList<FieldDiff>{{MetadataField::keywords, std::nullopt, std::nullopt, "marea"}}));
    EXPECT_FALSE(unknown.hasLocalization);
    EXPECT_TRUE(unknown.blockers.isEmpty());
}

TEST(ASCWritePreviewTest, BlocksWhatCannotBeWritten) {
    Targets noInfo = preparedTargets();
    noInfo.infoId.reset();
    noInfo.infoState = QStringLiteral("READY_FOR_DISTRIBUTION");
    noInfo.infoLocales.clear();
    // Copied after the app info was removed, so the two differ only in the state, which decides
    // whether the message has its bracketed part.
    Targets noInfoAtAll = noInfo;
    noInfoAtAll.infoState.reset();
    const QString madeForUS = QStringLiteral(
        "fr-FR has its own listing and searches; this was made for en-US. Each locale is written "
        "only from its own Plan or draft.");

    // The targets are held by reference, so they must be declared before the list of cases and
    // outlive it.
    struct Case {
        const char* what;
        LocaleChange change;
        const Targets& targets;
        QStringList blockers;
    };
    const Targets prepared = preparedTargets();
    // The lock is reported once per locale even when title and subtitle both change. A title needs
    // an app info only if it differs from the editable one: "fr-FR" keeps "Tidewell" and passes,
    // while without an app info there is no editable title to match, so the same text counts as
    // new. The plan locale is compared without regard to case.
    const QList<Case> cases{
        {"title and subtitle locked, said once",
         change("en-US", "New", "Newer", std::nullopt),
         noInfo,
         {lockedFirstInfo}},
        {"no app info at all, no state told",
         change("en-US", "New", std::nullopt, std::nullopt),
         noInfoAtAll,
         {"The title and subtitle are locked: App Store Connect has no app info being prepared. "
          "They change with a new version."}},
        // Nothing to compare with: the same title still counts as a change.
        {"same title, nothing editable",
         change("en-US", "Tidewell", std::nullopt, std::nullopt),
         noInfo,
         {lockedFirstInfo}},
        {"keywords only never locked",
         change("en-US", std::nullopt, std::nullopt, "sea"),
         noInfo,
         {}},
        {"no localization in the app info",
         change("de-DE", "Gezeiten", std::nullopt, "ebbe"),
         prepared,
         {"The app info has no de-DE localization. Vantora does not create localizations."}},
        {"unchanged title needs no app info",
         change("fr-FR", "Tidewell", std::nullopt, "marée"),
         prepared,
         {}},
        {"letter case of the plan locale is no difference",
         change("en-us", std::nullopt, std::nullopt, "sea", "en-US"),
         prepared,
         {}},
        {"made for another locale",
         change("fr-FR", std::nullopt, std::nullopt, "mer", "en-US"),
         prepared,
         {madeForUS}},
        {"no fields", change("de-DE", std::nullopt, std::nullopt, std::nullopt), noInfo, {}},
    };
    for (const Case& c : cases) {
        // The last argument says whether an app info is being prepared, and has to agree with the
        // targets for the lock message to appear.
        const LocalePreview preview =
            checkLocales(c.change, c.targets, c.targets.infoId.has_value());
        EXPECT_EQ(preview.blockers, c.blockers) << c.what;
    }
    // Lookups stay exact: en-us finds no en-US localization.
    EXPECT_FALSE(
        checkLocales(change("en-us", std::nullopt, std::nullopt, "sea", "en-US"), prepared, true)
            .hasLocalization);
}

TEST(ASCWritePreviewTest, RulesSeeTheFieldsBeingPrepared) {
    const Targets targets = preparedTargets();
    // The prepared title, not the live one, is what the keyword field is checked against.
    Targets renamed = targets;
    // Only the editable name changes; the live one stays "Tidewell". The same keywords "clock,sea"
    // therefore pass against the first targets and raise an issue here, because "clock" is already
    // in the new title.
    renamed.infoLocales["en-US"].name = QStringLiteral("Moon Clock");
    EXPECT_TRUE(
        checkLocales(change("en-US", std::nullopt, std::nullopt, "clock,sea"), targets, true)
            .validation.issues.isEmpty());
    EXPECT_FALSE(
        checkLocales(change("en-US", std::nullopt, std::nullopt, "clock,sea"), renamed, true)
            .validation.issues.isEmpty());
}

TEST(ASCWritePreviewTest, ListsKnownAndMissingLocales) {
    Targets targets = preparedTargets();
    const PublishPreview preview =
        ASCMetadataWriter::preview(QStringLiteral("9"), QStringLiteral("Tidewell"),
                                   {change("en-US", std::nullopt, std::nullopt, "sea")}, targets);
    // Known locales are gathered from the targets, so "ja" counts although only the app info has
    // it. Missing ones are the known locales without a change in this preview.
    EXPECT_EQ(preview.knownLocales, (QStringList{"en-US", "fr-FR", "ja"}));
    EXPECT_EQ(preview.missingLocales, (QStringList{"fr-FR", "ja"}));
    EXPECT_EQ(preview.appId, QStringLiteral("9"));
    EXPECT_EQ(preview.appName, QStringLiteral("Tidewell"));
    EXPECT_EQ(preview.version, QStringLiteral("2.0"));
    EXPECT_EQ(preview.versionState, QStringLiteral("PREPARE_FOR_SUBMISSION"));
    EXPECT_FALSE(preview.versionProblem);
    ASSERT_EQ(preview.locales.size(), 1);
    EXPECT_TRUE(preview.canWrite());

    Targets inReview;
    inReview.versionProblem =
        PublishError::versionInReview(QStringLiteral("1.4"), QStringLiteral("IN_REVIEW"));
    inReview.live = targets.live;
    const PublishPreview locked = ASCMetadataWriter::preview(
        "9", "Tidewell", {change("fr-FR", std::nullopt, std::nullopt, "mer")}, inReview);
    // The preview holds the problem as finished text, whereas the targets keep the error itself.
    EXPECT_EQ(locked.versionProblem, inReview.versionProblem->message());
    EXPECT_FALSE(locked.version || locked.versionState);
    // With nothing editable, the live texts alone supply the known locales: "en-US" and "fr-FR",
    // less the one being changed.
    EXPECT_EQ(locked.missingLocales, QStringList{"en-US"});
    // The change touches keywords only, which the app info cannot lock, so it is the version
    // problem that forbids writing.
    EXPECT_FALSE(locked.canWrite());
}

} // namespace
} // namespace vantora::test
