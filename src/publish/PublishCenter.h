#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <qcorotask.h>

#include "connect/PublishPreview.h"
#include "connect/PublishSource.h"
#include "plan/LocaleChange.h"
#include "platform/Observable.h"
#include "publish/OptionsPresentation.h"
#include "publish/PublishOutcome.h"
#include "publish/ReviewRequest.h"

namespace vantora {

class ASCClient;
class DraftStore;
class PublishLogStore;
class UserDefaults;

// The one place where the window and the assistant meet on publishing: the review and the
// options to show, previews and version creation against App Store Connect, and the write with
// its log entry and draft status. Made once at start; lives on the main thread for the whole
// run. The stores, the defaults and whatever the two functions reach must outlive it.
class PublishCenter : public Observable {
    Q_OBJECT

public:
    // The App Store Connect client of the current connection, or none while no key is
    // connected; asked afresh on every call.
    using ClientSource = std::function<std::shared_ptr<ASCClient>()>;
    // Runs after a write that wrote at least one locale, with the app's App Store id.
    using AfterWrite = std::function<QCoro::Task<void>(QString appId)>;

    PublishCenter(DraftStore& drafts, PublishLogStore& log, UserDefaults& defaults,
                  ClientSource client, AfterWrite afterWrite, QObject* parent = nullptr);

    DraftStore& drafts() const { return m_drafts; }
    PublishLogStore& log() const { return m_log; }
    // Where "publish.allowMCP" is read by the assistant's publish tool.
    UserDefaults& defaults() const { return m_defaults; }
    std::shared_ptr<ASCClient> client() const;

    // The review the window shows while one is set.
    const std::optional<ReviewRequest>& reviewRequest() const { return m_reviewRequest; }
    void setReviewRequest(std::optional<ReviewRequest> request);
    // The assistant's options the window shows while set.
    const std::optional<OptionsPresentation>& presentation() const { return m_presentation; }
    void setPresentation(std::optional<OptionsPresentation> presentation);

    // What a write of the changes would do, locale by locale. Throws PublishError (not
    // connected, without any request) or the App Store Connect read's own error.
    QCoro::Task<PublishPreview> preview(QString appId, QString appName,
                                        QList<LocaleChange> changes);
    // Creates the App Store version to write to; throws like the version creation does.
    QCoro::Task<void> createVersion(QString appId, QString versionString);

    // Writes the changes, logs the entry, marks the draft published when every locale was
    // written and runs the after-write step when any was. Its only throw is the refusal of a
    // second write of a draft that is being written; every other failure is in the outcome.
    QCoro::Task<PublishOutcome> write(QString appId, QString appName, QList<LocaleChange> changes,
                                      PublishSource source, PublishSource confirmedIn,
                                      std::optional<QUuid> draftId);
    // A write of this draft is under way; observers are told when one starts and ends.
    bool isWriting(const QUuid& draftId) const { return m_writingDrafts.contains(draftId); }

private:
    void record(PublishOutcome& outcome);

    DraftStore& m_drafts;
    PublishLogStore& m_log;
    UserDefaults& m_defaults;
    ClientSource m_client;
    AfterWrite m_afterWrite;
    std::optional<ReviewRequest> m_reviewRequest;
    std::optional<OptionsPresentation> m_presentation;
    QSet<QUuid> m_writingDrafts;
};

} // namespace vantora
