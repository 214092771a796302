/*
 * Runs previews, version creation and metadata writes against App Store Connect, and holds the
 * review request and presentation that observers show. A write marks its draft as busy, sends the
 * changes, records the outcome in the log and on the draft, and then lets the after-write step
 * refresh the listing. Preview and version creation throw when there is no client, while a write
 * turns that into a logged entry with an error. The busy set is shared by concurrent writes and is
 * what keeps one draft from being written twice at a time.
 */
#include "publish/PublishCenter.h"

#include <exception>


#include "connect/ASCMetadataWriter.h"
#include "platform/ScopeExit.h"
#include "connect/PublishError.h"
#include "publish/DraftStore.h"
#include "publish/PublishLogStore.h"

namespace vantora {

namespace {

const QString draftBusy = QStringLiteral(
    "This draft is already being published. Wait for that write to finish, then look at the "
    "publish history.");
QString logNotSaved(const QString& reason) {
    return QStringLiteral("The publish log could not be saved: %1 The write is kept in memory and "
                          "saved with the next change.")
        .arg(reason);
}

QString draftNotSaved(const QString& reason) {
    return QStringLiteral("The draft could not be saved as published: %1 It stays marked in "
                          "memory and is saved with the next change.")
        .arg(reason);
}

} // namespace

PublishCenter::PublishCenter(DraftStore& drafts, PublishLogStore& log, UserDefaults& defaults,
                             ClientSource client, AfterWrite afterWrite, QObject* parent)
    : Observable(parent)
    , m_drafts(drafts)
    , m_log(log)
    , m_defaults(defaults)
    , m_client(std::move(client))
    , m_afterWrite(std::move(afterWrite)) {}

// The source is asked on each call, so a changed connection is picked up by the next operation.
// Null means there is no source or it has no client.
std::shared_ptr<ASCClient> PublishCenter::client() const {
    return m_client ? m_client() : nullptr;
}

void PublishCenter::setReviewRequest(std::optional<ReviewRequest> request) {
    setIfChanged(m_reviewRequest, std::move(request));
}

void PublishCenter::setPresentation(std::optional<OptionsPresentation> presentation) {
    setIfChanged(m_presentation, std::move(presentation));
}

QCoro::Task<PublishPreview> PublishCenter::preview(QString appId, QString appName,
                                                   QList<LocaleChange> changes) {
    // The local shared pointer keeps the client alive while the coroutine waits, even if the
    // source moves on to another one.
    std::shared_ptr<ASCClient> connected = client();
    if (!connected) {
        throw PublishError::notConnected();
    }
    auto reading = ASCMetadataWriter::targets(appId, connected);
    const ASCMetadataWriter::Targets found = co_await std::move(reading);
    co_return ASCMetadataWriter::preview(appId, appName, changes, found);
}

QCoro::Task<void> PublishCenter::createVersion(QString appId, QString versionString) {
    std::shared_ptr<ASCClient> connected = client();
    if (!connected) {
        throw PublishError::notConnected();
    }
    auto creating = ASCMetadataWriter::createVersion(appId, versionString, connected);
    co_await std::move(creating);
}

QCoro::Task<PublishOutcome> PublishCenter::write(QString appId, QString appName,
                                                 QList<LocaleChange> changes,
                                                 PublishSource source, PublishSource confirmedIn,
                                                 std::optional<QUuid> draftId) {
    // Two windows, or a window and the assistant, may confirm the same draft at once; only the
    // first may write it, or App Store Connect would be patched twice and the log hold both.
    if (draftId && m_writingDrafts.contains(*draftId)) {
        throw PublishError::other(draftBusy);
    }
    // No wait lies between the test above and this insert, so a second call on the same thread
    // cannot slip in between them.
    if (draftId) {
        m_writingDrafts.insert(*draftId);
        notifyChanged();
    }
    // Runs on every way out, exceptions included, or the draft would stay busy. It is set up after
    // the busy test so that a refused second call does not clear the first one's mark. The mark
    // lasts until the refresh below has ended, and as the lambda uses `this`, the center must
    // outlive the write.
    const ScopeExit release([this, draftId] {
        if (draftId) {
            m_writingDrafts.remove(*draftId);
            notifyChanged();
        }
    });

    PublishOutcome outcome;
    std::shared_ptr<ASCClient> connected = client();
    if (!connected) {
        // The failed attempt goes on to record and so appears in the log; the caller learns of it
        // from the entry's error.
        outcome.entry =
            ASCMetadataWriter::startedEntry(appId, appName, source, confirmedIn, draftId);
        outcome.entry.error = PublishError::notConnected().message();
    } else {
        auto writing = ASCMetadataWriter::write(appId, appName, changes, source, confirmedIn,
                                                draftId, connected);
        outcome.entry = co_await std::move(writing);
    }
    // Recorded before the refresh, so a slow or failing refresh cannot cost the log its entry.
    record(outcome);

    // The test is wroteAny, not succeeded: even a partly failed write can have changed the
    // listing.
    if (outcome.wroteAny() && m_afterWrite) {
        try {
            auto refreshing = m_afterWrite(appId);
            co_await std::move(refreshing);
        } catch (const std::exception&) {
            // The write is done and logged; a listing refresh that fails only delays what the
            // next daily refresh shows.
        }
    }
    co_return outcome;
}

void PublishCenter::record(PublishOutcome& outcome) {
    // A failed save is only added to the outcome, and the draft is still marked below.
    if (!m_log.append(outcome.entry)) {
        outcome.saveFailures.append(logNotSaved(m_log.saveError().value_or(QString())));
    }
    // The draft is looked up again because it may have been deleted during the write; a write that
    // did not fully succeed leaves its status alone.
    if (outcome.succeeded() && outcome.entry.draftId && m_drafts.draft(*outcome.entry.draftId)) {
        // Set before the save is tried, since a failed save still leaves the draft marked in
        // memory.
        outcome.draftMarkedPublished = true;
        if (!m_drafts.setStatus(*outcome.entry.draftId, PlanDraft::Status::published)) {
            outcome.saveFailures.append(draftNotSaved(m_drafts.saveError().value_or(QString())));
        }
    }
}

} // namespace vantora
