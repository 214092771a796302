/*
 * Fetches an app's store listing through ASCReader and records it on the tracked app as snapshots
 * and a few direct fields. Refreshing and importing share one path: take the client and
 * generation, await the network, confirm that the session and generation still hold, then hand the
 * result to applyListing, which writes and saves. A refresh keeps its failure in m_refreshErrors,
 * while an import throws to its caller. The session can be destroyed during a co_await, so members
 * are touched afterwards only once the Guard has been checked.
 */
#include "reports/ASCSession.h"

#include <QTimer>

#include "appstore/AppStoreClient.h"
#include "appstore/AppStoreRecords.h"
#include "connect/ASCError.h"
#include "connect/ASCReader.h"
#include "connect/SnapshotMatch.h"
#include "model/ListingSnapshot.h"
#include "model/LocaleTable.h"
#include "model/TrackedApp.h"
#include "plan/FirstSentence.h"
#include "platform/ScopeExit.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

namespace {

// Where an app's product page lives when the public record gives no link.
const QString productPageBase = QStringLiteral("https://apps.apple.com");

} // namespace

// An app without a sync stamp is stale. The comparison is strict, so an age of exactly
// staleListingSeconds still counts as fresh, as does a stamp in the future, whose age is negative.
bool listingIsStale(const TrackedApp& app) {
    const std::optional<QDateTime> synced = app.listingSyncedAt();
    if (!synced) {
        return true;
    }
    const double age = synced->msecsTo(Clock::current().now()) / 1000.0;
    return age > ASCSession::staleListingSeconds;
}

// Here force skips the age check alone: with no client, an untracked app or a refresh already
// under way, the call returns at once and does not wait for the running one. The id is taken by
// value because the coroutine outlives the caller's argument.
QCoro::Task<void> ASCSession::refreshListing(QString appId, bool force) {
    const std::shared_ptr<ASCClient> client = m_client;
    if (!client || m_refreshing.contains(appId)) {
        co_return;
    }
    const std::shared_ptr<TrackedApp> app = findTrackedApp(appId);
    if (!app || (!force && !listingIsStale(*app))) {
        co_return;
    }
    // A copy, not a pointer into m_apps, because that list may change while the reading is
    // awaited. An app missing from the account's list is described from its tracked record
    // instead.
    ASCApp chosen;
    bool found = false;
    for (const ASCApp& listed : m_apps) {
        if (listed.id == appId) {
            chosen = listed;
            found = true;
            break;
        }
    }
    if (!found) {
        const QString locale = app->primaryLocale();
        chosen = ASCApp{appId, app->name(), app->bundleId(),
                        locale.isEmpty() ? QStringLiteral("en-US") : locale};
    }
    const quint64 generation = m_generation;
    const Guard self(this);
    m_refreshing.insert(appId);
    touched(Field::refreshing);
    // Clears the mark on each way out, exceptions included; a mark left behind would block later
    // refreshes of this app. It goes through the Guard because the session may be gone by then.
    const ScopeExit done([self, appId] {
        if (self) {
            self->m_refreshing.remove(appId);
            self->touched(Field::refreshing);
        }
    });

    std::optional<ASCListing> listing;
    std::exception_ptr failure;
    try {
        auto reading = ASCReader::listing(chosen, client);
        listing = co_await std::move(reading);
    } catch (const CancelledError&) {
        // A cancelled refresh records nothing.
    } catch (...) {
        failure = std::current_exception();
    }

    // The app is looked up again because it may have been removed during the wait, in which case
    // the listing is dropped. After a cancellation neither listing nor failure is set, so both
    // branches are skipped and an earlier error stays.
    if (self && current(generation)) {
        BatchGuard batch(*this);
        const std::shared_ptr<TrackedApp> refreshed = findTrackedApp(appId);
        if (listing && refreshed) {
            applyListing(*listing, chosen.bundleId, *refreshed);
            if (m_refreshErrors.remove(appId) > 0) {
                touched(Field::refreshErrors);
            }
        } else if (failure) {
            m_refreshErrors.insert(appId, failureText(failure));
            touched(Field::refreshErrors);
            noteFailure(failure);
        }
    }
}

QCoro::Task<void> ASCSession::refreshListingByID(QString appId) {
    if (!findTrackedApp(appId)) {
        co_return;
    }
    auto refreshing = refreshListing(appId, true);
    co_await std::move(refreshing);
}

// Covers apps that are both tracked and in the account, one at a time. The ids are gathered before
// the first await, so changes to m_apps meanwhile cannot upset the loop. The listing comes first
// because applyListing sets the connected flag without which setupReports and syncPerformance
// return early.
QCoro::Task<void> ASCSession::refreshAllListings(bool force) {
    QSet<QString> accountIds;
    for (const ASCApp& app : m_apps) {
        accountIds.insert(app.id);
    }
    QStringList ids;
    for (const auto& app : fetchTrackedApps({})) {
        if (accountIds.contains(app->appId())) {
            ids.append(app->appId());
        }
    }
    const Guard self(this);
    for (const QString& id : ids) {
        auto refreshing = refreshListing(id, force);
        co_await std::move(refreshing);
        if (!self) {
            co_return;
        }
        auto settingUp = setupReports(id, force);
        co_await std::move(settingUp);
        if (!self) {
            co_return;
        }
        // force is not passed on: the sync keeps to its own minimum interval even in a forced
        // round.
        auto syncing = syncPerformance(id, false);
        co_await std::move(syncing);
        if (!self) {
            co_return;
        }
    }
}

void ASCSession::applyListing(const ASCListing& listing, const QString& bundleId,
                              TrackedApp& app) {
    const QDateTime now = Clock::current().now();
    for (const auto* version : {&listing.live, &listing.editable}) {
        if (!*version) {
            continue;
        }
        const ASCVersionListing& side = **version;
        // Live and editable text are compared each with their own latest snapshots. If en-US
        // matches, de-DE differs and fr-FR has no snapshot yet, two are added, for de-DE and
        // fr-FR.
        const auto latest = app.latestSnapshots(side.isLive);
        for (const ASCLocaleListing& locale : side.locales) {
            bool recorded = false;
            for (const auto& snapshot : latest) {
                if (snapshot->locale() == locale.locale) {
                    recorded = snapshotMatches(*snapshot, locale, side);
                    break;
                }
            }
            if (recorded) {
                continue;
            }
            auto snapshot = std::make_shared<ListingSnapshot>(
                now, locale.locale, locale.name, locale.subtitle, locale.keywords,
                locale.description, locale.promotionalText, side.versionString, side.state,
                side.isLive);
            context().insert(snapshot);
            app.appendSnapshot(snapshot);
        }
    }
    app.setAscConnected(true);
    app.setPrimaryLocale(listing.primaryLocale);
    if (!bundleId.isEmpty()) {
        app.setBundleId(bundleId);
    }
    app.setListingSyncedAt(now);
    if (listing.live && !listing.live->locales.isEmpty()) {
        const QList<ASCLocaleListing>& locales = listing.live->locales;
        // The subtitle comes from the live version alone. With primary locale en-GB and live
        // locales de-DE and en-US, no entry matches and the first, de-DE, is used.
        const ASCLocaleListing* chosen = &locales.first();
        for (const ASCLocaleListing& locale : locales) {
            if (locale.locale == listing.primaryLocale) {
                chosen = &locale;
                break;
            }
        }
        app.setSubtitle(chosen->subtitle);
        // Filled only while empty, so a one-liner already there survives later refreshes.
        if (app.oneLiner().isEmpty()) {
            app.setOneLiner(firstSentence(chosen->description, 180));
        }
    }
    saveQuietly();
}

// Throws when there is no client, when the reading fails, or when the session or generation
// changes during a wait. A null store skips the public lookup; any other must outlive the first
// await, since it is used after it.
QCoro::Task<std::shared_ptr<TrackedApp>> ASCSession::importApp(ASCApp app, AppStoreClient* store) {
    const std::shared_ptr<ASCClient> client = m_client;
    if (!client) {
        throw ASCError::unauthorized();
    }
    const quint64 generation = m_generation;
    const Guard self(this);
    const QString storefront = storefrontCodeForLocale(app.primaryLocale);
    auto reading = ASCReader::listing(app, client);
    const ASCListing listing = co_await std::move(reading);
    if (!self || !current(generation)) {
        throw CancelledError();
    }
    std::optional<ITunesApp> record;
    if (store) {
        try {
            auto looking = store->listing(app.id, storefront, false);
            record = co_await std::move(looking);
        } catch (...) {
            // The public record only fills the name, seller, link and artwork; without it the
            // import goes on with what App Store Connect gave.
        }
    }
    if (!self || !current(generation)) {
        throw CancelledError();
    }

    // The lookup throws when the store cannot be read; that fails the import rather than
    // inserting a second app with the same id.
    std::shared_ptr<TrackedApp> tracked = trackedApp(app.id);
    // An app already tracked keeps its name, seller, link and artwork; it gets a new last-used
    // time and the listing.
    if (!tracked) {
        QString name = app.name;
        QString seller;
        QString link = productPageBase + QStringLiteral("/app/id") + app.id;
        std::optional<QString> artwork;
        if (record) {
            name = record->trackName;
            seller = record->sellerName.value_or(record->artistName.value_or(QString()));
            if (record->trackViewUrl) {
                link = *record->trackViewUrl;
            }
            artwork = record->artworkUrl512 ? record->artworkUrl512 : record->artworkUrl100;
        }
        tracked = std::make_shared<TrackedApp>(app.id, name, seller, storefront, QString(),
                                               QString(), link, artwork);
        // Inserted before applyListing, whose closing save also covers the new app and its
        // last-used time.
        context().insert(tracked);
    }
    tracked->setLastUsed(Clock::current().now());
    applyListing(listing, app.bundleId, *tracked);
    // The set-up reports its own outcome in reportSetup; the import does not wait for it.
    QTimer::singleShot(0, this, [this, id = app.id] { fireAndForget(setupReports(id, false)); });
    co_return tracked;
}

} // namespace vantora
