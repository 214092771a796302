#pragma once

#include <functional>
#include <memory>

#include <QDateTime>

#include <gtest/gtest.h>

#include "connect/ASCClient.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "support/FakeHttpServer.h"
#include "support/FakeWriteAccount.h"
#include "ui/publish/PublishReviewModel.h"

namespace vantora::test {

// Turns the event loop until the condition holds; false when it still does not after a bound
// that is only there so that a broken test ends instead of hanging.
bool waitForPublish(const std::function<bool()>& condition);

// App 9 on a fake App Store Connect that is preparing version 2.0 with en-US and de-DE, tracked
// with live en-US and de-DE listings and analyses in the us and de storefronts, and a publish
// center whose stores live in the test's home.
class PublishFixture : public ::testing::Test {
protected:
    PublishFixture();
    ~PublishFixture() override;

    // A Plan review of en-US asking for de-DE too, or a review of the given draft.
    ReviewRequest planRequest(PublishSource source = PublishSource::app) const;
    ReviewRequest draftRequest(const PlanDraft& draft) const;
    std::unique_ptr<PublishReviewModel> makeModel(const ReviewRequest& request);
    PlanDraft addDraft(std::optional<QString> keywords);
    // de-DE is refused by App Store Connect when written.
    void refuseGerman();

    FakeHttpServer server;
    FakeWriteAccount account{server};
    std::shared_ptr<ASCClient> client;
    bool connected = true;
    QString folder;
    DraftStore drafts;
    PublishLogStore log;
    UserDefaults defaults;
    QStringList refreshed;
    std::unique_ptr<PublishCenter> center;
    std::shared_ptr<TrackedApp> app;
};

} // namespace vantora::test
