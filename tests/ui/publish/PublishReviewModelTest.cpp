/*
 * Drives the review model without widgets, from opening through reading and editing to writing.
 * start() fills the fields from the request, the live listing and the Plans at once, while the
 * preview comes later from the fake server through the event loop. The tests therefore check texts
 * and changes() directly, but wait before they look at a preview, an error or a result. Much of
 * what they pin down is the gap between the two: changes() follows an edit immediately,
 * previewedChanges() follows after the next read, and writing is allowed when they agree and there
 * is something to write.
 */
#include <gtest/gtest.h>

#include "PublishFixture.h"
#include "connect/PublishError.h"
#include "plan/MetadataIssue.h"
#include "ui/publish/PublishReviewModel.h"

namespace vantora::test {
namespace {

using ReviewModelTest = PublishFixture;

// Gives nothing both when the locale has no change and when its change leaves the keywords alone,
// so a check against nullopt does not tell the two apart.
std::optional<QString> keywordsOf(const QList<LocaleChange>& changes, const QString& locale) {
    for (const LocaleChange& change : changes) {
        if (change.locale == locale) {
            return change.keywords;
        }
    }
    return std::nullopt;
}

TEST_F(ReviewModelTest, APlanReviewSelectsOnlyLocalesWithAPlanAndProposesTheirFields) {
    // No event loop turns in this test: the choice of locales and their texts must be ready when
    // start() returns, without an answer from the server.
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    EXPECT_EQ(model->planLocale(), "en-US");
    // "ja" has no analysis of its storefront, so it is not preselected.
    EXPECT_EQ(model->targetLocales(), QStringList({"en-US", "de-DE"}));
    EXPECT_EQ(model->fieldText("de-DE", MetadataField::name), "Tidewell");
    // The German Plan has the subtitle "Ebbe und Flut", yet the field keeps the live one; its
    // keywords, by contrast, come from the Plan.
    EXPECT_EQ(model->fieldText("de-DE", MetadataField::subtitle), "Gezeiten");
    EXPECT_EQ(model->fieldText("de-DE", MetadataField::keywords), "ebbe,flut,meer");
    EXPECT_EQ(model->subtitleIdeas("en-US"), QStringList({"Tide charts", "Harbor tides"}));

    // A change holds the fields that differ from the live listing. For en-US the title and the
    // subtitle equal the live texts, so the keywords alone remain. The size is asserted because
    // the next lines index into the list.
    const QList<LocaleChange> changes = model->changes();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].keywords, "moon,sea,harbor");
    EXPECT_FALSE(changes[0].name) << "the live title is not proposed again";
    EXPECT_FALSE(changes[0].subtitle);
    EXPECT_EQ(model->writeTitle(), "Write 2 Locales to App Store Connect");

    // An emptied field keeps the live value; white space at the ends changes nothing.
    model->setFieldText("en-US", MetadataField::keywords, "  ");
    model->setFieldText("de-DE", MetadataField::keywords, " ebbe,flut,meer \n");
    EXPECT_EQ(keywordsOf(model->changes(), "en-US"), std::nullopt);
    EXPECT_EQ(keywordsOf(model->changes(), "de-DE"), "ebbe,flut,meer");
}

// A review asked from the Plan page takes the subtitles that page proposes for its locale, so
// opening it builds no Plan of that storefront; another locale's come from its own run.
TEST_F(ReviewModelTest, APlanPagesSubtitleIdeasAreTakenInsteadOfBuildingItsPlanAgain) {
    ReviewRequest request = planRequest();
    // One idea that the Plan source below does not propose, so the check can tell which of the two
    // the model used.
    request.subtitleIdeas = QStringList{QStringLiteral("Moon tides")};
    QStringList built;
    const PublishReviewModel::PlanSource plans =
        [&built](const TrackedApp&, const QString& storefront) -> std::optional<PlanExport::Plan> {
        // Records each storefront a Plan is built for; the list is declared before the model, so
        // it outlives the lambda's use of it.
        built.append(storefront);
        PlanExport::Plan plan;
        plan.subtitle = QStringLiteral("Ebbe und Flut");
        plan.keywordField = QStringLiteral("ebbe,flut,meer");
        plan.subtitleProposals = {{QStringLiteral("Flut heute"), {}}};
        return plan;
    };
    PublishReviewModel model(request, app, *center, nullptr, plans);
    model.start();
    EXPECT_EQ(model.subtitleIdeas("en-US"), QStringList({"Moon tides"}));
    EXPECT_EQ(model.subtitleIdeas("de-DE"), QStringList({"Flut heute"}));
    EXPECT_FALSE(built.contains("us")) << "the page's locale had its Plan built again";
    EXPECT_TRUE(built.contains("de"));
}

// The fields a review opens with are read on the next turn, not after the rest an edit is
// given; an edit then waits for the fields to rest again.
TEST_F(ReviewModelTest, TheOpeningReadGoesOutOnTheNextTurn) {
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    // A single turn is the point here: a read held back for the time an edit rests would not have
    // started yet, and loading() would be false.
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->loading()) << "the opening read waited as an edit does";
    ASSERT_TRUE(waitForPublish([&] { return model->preview().has_value() && !model->loading(); }));
    model->setFieldText("en-US", MetadataField::keywords, "moon,sea,harbor,tide");
    // The edit's read starts after a rest, so loading() is still false right after the edit.
    // Waiting straight for it to be false would pass before that read had begun; the start has to
    // be seen first.
    ASSERT_TRUE(waitForPublish([&] { return model->loading(); }));
    ASSERT_TRUE(waitForPublish([&] { return !model->loading(); }));
    EXPECT_EQ(keywordsOf(model->changes(), "en-US"), "moon,sea,harbor,tide");
}

// The findings that block a locale's write follow its texts at each edit: those of the read
// while it was made for these texts, else the same rules applied to them; an edit of one locale
// leaves another's as read, and a field typed back to its live text blocks nothing.
TEST_F(ReviewModelTest, TheBlockingFindingsFollowEachLocalesTextsBetweenReads) {
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    // Turns the findings into texts such as "keywords:repeated_word", so a failed comparison
    // prints something readable.
    const auto blocking = [&model](const QString& locale) {
        QStringList found;
        for (const MetadataIssue& issue : model->blockingIssues(locale)) {
            found.append(rawValue(issue.field) + u':' + MetadataIssue::rawValue(issue.kind));
        }
        return found;
    };
    // "sea" stands twice, which is the one finding expected.
    model->setFieldText("en-US", MetadataField::keywords, "moon,sea,harbor,sea");
    // Both halves are needed: before the edit's read starts nothing is loading either, but the
    // preview, if there is one, is still of the older texts.
    ASSERT_TRUE(waitForPublish(
        [&] { return !model->loading() && model->previewedChanges() == model->changes(); }));
    const QStringList read = blocking("en-US");
    ASSERT_EQ(read, QStringList({"keywords:repeated_word"}));
    ASSERT_TRUE(model->localePreview("en-US"));
    // With the preview made for these very texts, the findings must be the read's own.
    EXPECT_EQ(model->blockingIssues("en-US"), model->localePreview("en-US")->validation.issues);

    // The steps build on each other, and both locales are checked after each. German repeats
    // "ebbe" and keeps that finding to the end. English starts with its repeated "sea", gains a
    // second finding from a title of 31 characters against a limit of 30, loses it when the live
    // title returns, and is clear once its keywords are the live "moon,sea" again.
    struct Step {
        QString locale;
        MetadataField field;
        QString text;
        QStringList english;
        QStringList german;
    } steps[] = {
        {"de-DE", MetadataField::keywords, "ebbe,flut,meer,ebbe", read, {"keywords:repeated_word"}},
        {"en-US",
         MetadataField::name,
         QString(31, u'w'),
         {"name:too_long", "keywords:repeated_word"},
         {"keywords:repeated_word"}},
        {"en-US", MetadataField::name, "Tidewell", read, {"keywords:repeated_word"}},
        {"en-US", MetadataField::keywords, "moon,sea", {}, {"keywords:repeated_word"}},
    };
    // The loop turns no events, so no read can land between the steps and what is compared follows
    // from the edits alone.
    for (const Step& step : steps) {
        model->setFieldText(step.locale, step.field, step.text);
        EXPECT_EQ(blocking("en-US"), step.english) << step.text.toStdString();
        EXPECT_EQ(blocking("de-DE"), step.german) << step.text.toStdString();
    }
    EXPECT_TRUE(blocking("ja").isEmpty()) << "a locale without texts";
}

TEST_F(ReviewModelTest, ADraftReviewShowsOnlyTheDraftLocaleWhateverTheRequestAsks) {
    // The draft is for en-US, while the request is made to ask for de-DE as well; the draft's own
    // locale has to win.
    ReviewRequest request = draftRequest(addDraft(QStringLiteral("tide,chart")));
    request.locales = QStringList{"de-DE"};
    const std::unique_ptr<PublishReviewModel> model = makeModel(request);
    model->start();
    EXPECT_EQ(model->targetLocales(), QStringList({"en-US"}));
    EXPECT_EQ(model->fieldText("en-US", MetadataField::subtitle), "Tide charts");
    EXPECT_EQ(model->fieldText("en-US", MetadataField::keywords), "tide,chart");
}

TEST_F(ReviewModelTest, OnlyTheNewestReadCountsAndWriteWaitsForAPreviewOfTheseChanges) {
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    // Collects the keywords of every preview announced on the way. A stale preview that was soon
    // replaced would be missed by looking at the final state, but leaves its trace here.
    QStringList previewedKeywords;
    QObject::connect(model.get(), &Observable::changed, [&] {
        if (model->preview()) {
            for (const LocalePreview& locale : model->preview()->locales) {
                for (const FieldDiff& field : locale.fields) {
                    if (field.field == MetadataField::keywords) {
                        previewedKeywords.append(field.newValue);
                    }
                }
            }
        }
    });
    model->start();
    // A read started by Retry is overtaken by the edit that follows it: its answer must not land.
    model->retry();
    model->setFieldText("en-US", MetadataField::keywords, "moon,sea,bay");
    // No read has answered yet, so there is no preview to agree with the texts.
    EXPECT_FALSE(model->canWrite());
    ASSERT_TRUE(waitForPublish([&] { return model->preview() && !model->loading(); }));
    // "moon,sea,harbor" was the field's text when Retry was pressed, so its presence would mean
    // the overtaken read had landed.
    EXPECT_FALSE(previewedKeywords.contains("moon,sea,harbor"));
    EXPECT_EQ(model->previewedChanges(), model->changes());
    EXPECT_TRUE(model->canWrite());
    EXPECT_EQ(model->writeBlockReason(), std::nullopt);

    // An edit after the read: the preview on screen no longer describes what Write would send.
    model->setFieldText("en-US", MetadataField::keywords, "moon,sea,reef");
    EXPECT_FALSE(model->canWrite());
    // Write comes back without another Retry: the edit itself brings on the read that makes the
    // preview match again.
    ASSERT_TRUE(waitForPublish([&] { return model->canWrite(); }));
}

TEST_F(ReviewModelTest, AFailedReadKeepsTheEarlierPreviewAndSaysWhy) {
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    ASSERT_TRUE(waitForPublish([&] { return model->preview() && !model->loading(); }));
    // From here the center gets no client, so the next read fails before any request can be made.
    connected = false;
    model->retry();
    ASSERT_TRUE(waitForPublish([&] { return model->loadError().has_value() && !model->loading(); }));
    EXPECT_EQ(*model->loadError(), PublishError::notConnected().message());
    // The earlier preview stays to be looked at, but it does not permit a write: the failed read
    // is now the reason given for the block.
    EXPECT_TRUE(model->preview().has_value());
    EXPECT_EQ(model->writeBlockReason(), "Couldn't read App Store Connect. Retry above.");
    connected = true;
    // A read that succeeds clears the error of the one before it.
    model->retry();
    ASSERT_TRUE(waitForPublish([&] { return !model->loadError() && !model->loading(); }));
}

TEST_F(ReviewModelTest, WithoutAVersionBeingPreparedCreationIsOfferedOnce) {
    // Replaces the account's versions with one that is already on sale, which leaves none that can
    // be edited.
    account.versions({{"1", "1.0", "READY_FOR_SALE", "2026-01-01T00:00:00Z"}});
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    ASSERT_TRUE(waitForPublish([&] { return model->preview() && !model->loading(); }));
    // The read itself succeeds; the lack of a version is reported inside the preview and not as a
    // load error.
    EXPECT_EQ(model->preview()->versionProblem, PublishError::noEditableVersion().message());
    EXPECT_TRUE(model->showCreateVersion());
    EXPECT_EQ(model->writeBlockReason(), "Create a version first.");
    // Closing the offer must outlast a further read that finds the same problem, or the sheet
    // would come back at each Retry.
    model->setShowCreateVersion(false);
    model->retry();
    ASSERT_TRUE(waitForPublish([&] { return !model->loading(); }));
    EXPECT_FALSE(model->showCreateVersion());
}

TEST_F(ReviewModelTest, AVersionThatAlreadyHoldsTheValuesIsNotWrittenAgain) {
    // Version 2 already has the keywords the Plans propose, although the live listing does not.
    // The fields still differ from what is live, but the write would change nothing in the
    // version, hence the count of 0.
    account.versionLocales("2", {{"en-US", "moon,sea,harbor"}, {"de-DE", "ebbe,flut,meer"}});
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    ASSERT_TRUE(waitForPublish([&] { return model->preview() && !model->loading(); }));
    EXPECT_TRUE(model->alreadyInVersion());
    EXPECT_EQ(model->writeTitle(), "Write 0 Locales to App Store Connect");
    // Leaves the notice for the fields without changing a text, so writing stays blocked, now with
    // the reason spelled out.
    model->editAgain();
    EXPECT_FALSE(model->alreadyInVersion());
    EXPECT_EQ(model->writeBlockReason(),
              "Nothing changes: App Store Connect already has these values.");
    EXPECT_FALSE(model->canWrite());
}

TEST_F(ReviewModelTest, APartialWriteIsLoggedAndRefreshesTheApp) {
    refuseGerman();
    const std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    ASSERT_TRUE(waitForPublish([&] { return model->canWrite(); }));
    model->write();
    // The state changes inside write() itself, before the event loop turns, so a second press has
    // no gap to fall into.
    EXPECT_TRUE(model->writing());
    ASSERT_TRUE(waitForPublish([&] { return model->result().has_value(); }));
    EXPECT_FALSE(model->writing());
    const PublishLogEntry& entry = *model->result();
    EXPECT_TRUE(entry.isPartial());
    // Both locales share one entry, the refused one included, and the model's result is that same
    // entry.
    ASSERT_EQ(log.entries("9").size(), 1);
    EXPECT_EQ(log.entries("9").first(), entry);
    // One refresh for the app, not one for each locale, and it happens although German was
    // refused.
    EXPECT_EQ(refreshed, QStringList({"9"}));
    // Nothing reads again once the outcome is on screen.
    const qsizetype requests = server.requests().size();
    model->setFieldText("en-US", MetadataField::keywords, "moon");
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->canWrite());
    EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(ReviewModelTest, AWriteOutlivesTheReviewThatStartedIt) {
    std::unique_ptr<PublishReviewModel> model = makeModel(planRequest());
    model->start();
    ASSERT_TRUE(waitForPublish([&] { return model->canWrite(); }));
    model->write();
    // The model goes before the event loop has turned, so the answers can arrive only after it is
    // gone. The center has to carry the write on by itself.
    model.reset();
    // With no model left to ask, the log is where the outcome shows; both locales were accepted,
    // so the entry is not partial.
    ASSERT_TRUE(waitForPublish([&] { return !log.entries("9").isEmpty(); }));
    EXPECT_FALSE(log.entries("9").first().isPartial());
}

} // namespace
} // namespace vantora::test
