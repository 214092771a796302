/*
 * Holds the state of one publish review: the chosen locales, their editable texts, the preview
 * read from App Store Connect and the result of the write. start() fills the texts; later edits,
 * locale choices, app changes and new analysis runs lead to changesMayHaveChanged(), which
 * schedules a read when the resulting changes differ. write() goes ahead only if the preview was
 * read for exactly the changes now on screen. A generation counter discards outdated reads, and
 * coroutines check a QPointer after waiting because the model may be gone. Once a result is set,
 * edits schedule no more reads.
 */
#include "ui/publish/PublishReviewModel.h"

#include <algorithm>
#include <exception>

#include <QPointer>
#include <QUuid>

#include "analysis/AnalysisSession.h"
#include "connect/PublishError.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/LocaleTable.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/MetadataTools.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"
#include "publish/DraftStore.h"
#include "publish/PlanExporter.h"
#include "publish/PublishCenter.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

// Gives a reference into the struct passed in, so it can be read or assigned but must not outlive
// that struct. Keywords are handled after the switch, which gives every path a return.
QString& fieldOf(LocaleFields& fields, MetadataField field) {
    switch (field) {
    case MetadataField::name:
        return fields.name;
    case MetadataField::subtitle:
        return fields.subtitle;
    case MetadataField::keywords:
        break;
    }
    return fields.keywords;
}

// A field goes into the change only when its trimmed text is there and differs from the live
// one: an emptied field keeps what App Store Connect has.
std::optional<QString> reviewChangedField(const QString& edited, const QString& live) {
    // Both sides are trimmed, so "focus timer " against a live "focus timer" is no change.
    const QString text = TextForms::trimWhitespaceAndNewlines(edited);
    if (text.isEmpty() || text == TextForms::trimWhitespaceAndNewlines(live)) {
        return std::nullopt;
    }
    return text;
}

} // namespace

PublishReviewModel::PublishReviewModel(ReviewRequest request, std::shared_ptr<TrackedApp> app,
                                       PublishCenter& center, AnalysisSession* session,
                                       PlanSource plans, QObject* parent)
    : Observable(parent)
    , m_request(std::move(request))
    , m_app(std::move(app))
    , m_center(center)
    , m_session(session)
    , m_plans(std::move(plans)) {
    // Starting a single-shot timer again restarts its countdown, so a burst of edits ends in one
    // read.
    m_readTimer.setSingleShot(true);
    connect(&m_readTimer, &QTimer::timeout, this, [this] {
        // The generation is taken when the timer fires, so this read carries the latest number.
        fireAndForget(loadPreview(m_loadGeneration, false));
    });
    connect(m_app.get(), &Observable::changed, this, [this] {
        changesMayHaveChanged();
        notifyChanged();
    });
    connect(&m_center.drafts(), &Observable::changed, this, [this] { notifyChanged(); });
    if (m_session) {
        // The lambda keeps the last run id it saw. Progress updates only notify, while a new id
        // means a run has finished and locales without texts may now be fillable.
        connect(m_session, &Observable::changed, this,
                [this, lastRun = m_session->lastRunID()]() mutable {
                    if (m_session->lastRunID() != lastRun) {
                        lastRun = m_session->lastRunID();
                        fillFields();
                    }
                    notifyChanged();
                });
    }
}

PublishReviewModel::~PublishReviewModel() = default;

void PublishReviewModel::setLocales(const QSet<QString>& locales) {
    // After a write the choice of locales is frozen along with the result.
    if (m_result || m_locales == locales) {
        return;
    }
    // One change once the new locales' fields are filled: the sheet never sees a locale without
    // its texts.
    const Observable::BatchGuard batch(*this);
    setIfChanged(m_locales, locales);
    // Must come before changesMayHaveChanged(), since a locale without texts yields no change and
    // would be missing from the read.
    fillFields();
    changesMayHaveChanged();
}

void PublishReviewModel::setShowCreateVersion(bool shown) {
    setIfChanged(m_showCreateVersion, shown);
}

QString PublishReviewModel::fieldText(const QString& locale, MetadataField field) const {
    const auto found = m_fields.constFind(locale);
    if (found == m_fields.constEnd()) {
        return {};
    }
    // fieldOf() needs a mutable struct, so this const method reads from a copy.
    LocaleFields copy = *found;
    return fieldOf(copy, field);
}

void PublishReviewModel::setFieldText(const QString& locale, MetadataField field,
                                      const QString& text) {
    const auto found = m_fields.find(locale);
    // An unknown locale is ignored, and setting the same text again neither emits a signal nor
    // schedules a read.
    if (found == m_fields.end() || fieldOf(*found, field) == text) {
        return;
    }
    fieldOf(*found, field) = text;
    changesMayHaveChanged();
    // A keystroke tells what it changed; the rest of the review stays as it is.
    emit fieldEdited(locale, field);
}

std::optional<PlanDraft> PublishReviewModel::draft() const {
    if (!m_request.draftId) {
        return std::nullopt;
    }
    // Looked up in the store at each call, so the result follows edits to the draft and is empty
    // if the store no longer has it.
    return m_center.drafts().draft(*m_request.draftId);
}

// The review's own locale, from the most specific source to the least: the draft, the change in
// the request, the live snapshot of the app's storefront, that storefront's first locale, and last
// the app's primary locale.
QString PublishReviewModel::planLocale() const {
    if (const std::optional<PlanDraft> found = draft()) {
        return found->locale;
    }
    if (m_request.planChange) {
        return m_request.planChange->locale;
    }
    if (const std::shared_ptr<ListingSnapshot> live = m_app->liveSnapshot(m_app->storefront())) {
        return live->locale();
    }
    const Storefront storefront = storefrontForCode(m_app->storefront());
    if (!storefront.locales().isEmpty()) {
        return storefront.locales().first();
    }
    return m_app->primaryLocale();
}

std::shared_ptr<ListingSnapshot> PublishReviewModel::liveSnapshot(const QString& locale) const {
    for (const std::shared_ptr<ListingSnapshot>& snapshot : m_app->latestSnapshots(true)) {
        if (snapshot->locale() == locale) {
            return snapshot;
        }
    }
    return nullptr;
}

LocaleFields PublishReviewModel::liveFields(const QString& locale) const {
    if (const std::shared_ptr<ListingSnapshot> live = liveSnapshot(locale)) {
        return {live->name(), live->subtitle(), live->keywords()};
    }
    // Without a snapshot the subtitle and keywords count as empty, so any text entered for them is
    // a change.
    return {m_app->displayName(m_app->storefront()), QString(), QString()};
}

// Gathers every locale worth listing from the app's snapshots, the preview, the request and the
// review's own locale. The set removes duplicates, and the preview's locales join only after a
// read has succeeded.
QSet<QString> PublishReviewModel::allLocales() const {
    QSet<QString> all;
    for (const std::shared_ptr<ListingSnapshot>& snapshot : m_app->snapshots()) {
        all.insert(snapshot->locale());
    }
    if (m_preview) {
        for (const QString& locale : m_preview->knownLocales) {
            all.insert(locale);
        }
    }
    if (m_request.locales) {
        for (const QString& locale : *m_request.locales) {
            all.insert(locale);
        }
    }
    all.insert(planLocale());
    return all;
}

// Locales other than the review's own that have a run to take a plan from. One with no matching
// storefront, or whose storefront has no run yet, is left out and can appear once a run exists.
QMap<QString, LocalePlan> PublishReviewModel::otherPlans() const {
    QMap<QString, LocalePlan> plans;
    const QString own = planLocale();
    for (const QString& locale : allLocales()) {
        if (locale == own) {
            continue;
        }
        const std::optional<QString> storefront = storefrontCodeForPublishLocale(locale);
        if (!storefront) {
            continue;
        }
        if (const std::shared_ptr<AnalysisRun> run = PlanExporter::latestRun(*m_app, *storefront)) {
            plans.insert(locale, LocalePlan{*storefront, run->createdAt()});
        }
    }
    return plans;
}

// The locales that would really be written. The own locale comes first even if it is not among the
// chosen; the others need both a choice and a plan. With en-US as own, de-DE and fr-FR chosen and
// a run only for fr-FR, the result is en-US, fr-FR.
QStringList PublishReviewModel::targetLocales() const {
    const QString own = planLocale();
    if (!fromPlan()) {
        return {own};
    }
    const QMap<QString, LocalePlan> plans = otherPlans();
    QStringList others;
    for (const QString& locale : m_locales) {
        if (locale != own && plans.contains(locale)) {
            others.append(locale);
        }
    }
    // A QSet has no stable order. Sorting keeps the list of changes comparable from call to call,
    // which the checks in canWrite() and changesMayHaveChanged() rely on.
    std::sort(others.begin(), others.end(),
              [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
    others.prepend(own);
    return others;
}

PublishLocaleGroups PublishReviewModel::localeRows() const {
    const std::shared_ptr<AnalysisRun> run =
        PlanExporter::latestRun(*m_app, m_app->storefront());
    // With no run for the storefront, the current time stands in as the plan's date.
    const QDateTime date = run ? run->createdAt() : QDateTime::currentDateTimeUtc();
    return publishLocaleGroups(OnScreenPlan{planLocale(), m_app->storefront(), date},
                               allLocales(), otherPlans());
}

// Locales without filled texts drop out, but a locale whose texts all match the live listing stays
// in as a change with no fields set.
QList<LocaleChange> PublishReviewModel::changes() const {
    QList<LocaleChange> list;
    for (const QString& locale : targetLocales()) {
        if (std::optional<LocaleChange> change = changeOf(locale, liveFields(locale))) {
            list.append(std::move(*change));
        }
    }
    return list;
}

std::optional<LocaleChange> PublishReviewModel::changeOf(const QString& locale,
                                                         const LocaleFields& live) const {
    const auto found = m_fields.constFind(locale);
    if (found == m_fields.constEnd()) {
        return std::nullopt;
    }
    LocaleChange change;
    change.locale = locale;
    change.planLocale = locale;
    change.name = reviewChangedField(found->name, live.name);
    change.subtitle = reviewChangedField(found->subtitle, live.subtitle);
    change.keywords = reviewChangedField(found->keywords, live.keywords);
    return change;
}

// Before a preview this counts every locale with filled texts; afterwards only those the preview
// says would change. With two locales filled and one of them already up to date, the count goes
// from 2 to 1.
QString PublishReviewModel::writeTitle() const {
    qsizetype count = 0;
    if (!m_preview) {
        count = changes().size();
    } else {
        count = std::count_if(m_preview->locales.begin(), m_preview->locales.end(),
                              [](const LocalePreview& locale) { return !locale.changes().isEmpty(); });
    }
    return ReviewTexts::writeTitle(count);
}

QString PublishReviewModel::appName() const {
    return m_app->displayName(m_app->storefront());
}

// True when the version being prepared already holds all the reviewed values and at least one
// differs from the live listing. If live has "notes" while both version and review have
// "notes,tasks", nothing is left to write, yet the result is true. If all three have "notes", it
// is false. Any blocker, issue, missing localization or pending change in one locale makes it
// false.
bool PublishReviewModel::alreadyInVersion() const {
    if (m_editAnyway || m_result || !m_preview || !m_preview->version ||
        m_preview->versionProblem || m_preview->locales.isEmpty()) {
        return false;
    }
    bool differsFromLive = false;
    for (const LocalePreview& locale : m_preview->locales) {
        if (!locale.hasLocalization || !locale.blockers.isEmpty() ||
            !locale.validation.issues.isEmpty() || !locale.changes().isEmpty()) {
            return false;
        }
        for (const FieldDiff& field : locale.fields) {
            // A field with no live value is compared as an empty text.
            if (field.newValue != field.live.value_or(QString())) {
                differsFromLive = true;
            }
        }
    }
    return differsFromLive;
}

// Gives the first reason that applies, so the order of the checks is the order of importance. No
// reason is given before any read has started or when nothing stands in the way.
std::optional<QString> PublishReviewModel::writeBlockReason() const {
    if (m_loading && !m_preview) {
        return ReviewTexts::reading();
    }
    // Checked before the preview, because a failed read leaves the previous preview in place.
    if (m_loadError) {
        return QStringLiteral("Couldn't read App Store Connect. Retry above.");
    }
    if (!m_preview) {
        return std::nullopt;
    }
    if (m_preview->versionProblem) {
        return QStringLiteral("Create a version first.");
    }
    const QList<LocalePreview>& locales = m_preview->locales;
    if (std::any_of(locales.begin(), locales.end(), [](const LocalePreview& locale) {
            return !locale.validation.issues.isEmpty();
        })) {
        return QStringLiteral("Fix the problems marked above.");
    }
    if (std::any_of(locales.begin(), locales.end(), [](const LocalePreview& locale) {
            return !locale.hasLocalization || !locale.blockers.isEmpty();
        })) {
        return QStringLiteral("A locale can't be written; see above.");
    }
    // all_of is true for an empty list, so a preview without locales gives this reason too.
    if (std::all_of(locales.begin(), locales.end(),
                    [](const LocalePreview& locale) { return locale.changes().isEmpty(); })) {
        return QStringLiteral("Nothing changes: App Store Connect already has these values.");
    }
    return std::nullopt;
}

bool PublishReviewModel::canWrite() const {
    // A preview read for other texts than those on screen would write what nobody reviewed.
    return m_preview && m_preview->canWrite() && !m_writing && !m_loading && !m_result &&
           m_previewed && *m_previewed == changes();
}

std::optional<LocalePreview> PublishReviewModel::localePreview(const QString& locale) const {
    if (!m_preview) {
        return std::nullopt;
    }
    for (const LocalePreview& entry : m_preview->locales) {
        if (entry.locale == locale) {
            return entry;
        }
    }
    return std::nullopt;
}

// Uses the preview's issues while the locale's texts are the ones it was read for, and otherwise
// validates the texts locally. Problems thus show at once while typing, without waiting for the
// next read.
QList<MetadataIssue> PublishReviewModel::blockingIssues(const QString& locale) const {
    // Only this locale's texts are looked at: a key in one field asks for no other locale's.
    const LocaleFields live = liveFields(locale);
    const std::optional<LocaleChange> now = changeOf(locale, live);
    if (!now) {
        return {};
    }
    if (m_previewed) {
        const auto read =
            std::find_if(m_previewed->cbegin(), m_previewed->cend(),
                         [&locale](const LocaleChange& entry) { return entry.locale == locale; });
        if (read != m_previewed->cend() && *read == *now) {
            const std::optional<LocalePreview> preview = localePreview(locale);
            return preview ? preview->validation.issues : QList<MetadataIssue>();
        }
    }
    return MetadataTools::validateMetadata(*now, live.name, live.subtitle, live.keywords).issues;
}

// Empty when no live snapshot exists; otherwise the version of the first one listed.
QString PublishReviewModel::liveVersion() const {
    const QList<std::shared_ptr<ListingSnapshot>> live = m_app->latestSnapshots(true);
    return live.isEmpty() ? QString() : live.first()->versionString();
}

// Runs once; later calls return early. The batch guard folds the changes made here into one
// notification.
void PublishReviewModel::start() {
    if (m_started) {
        return;
    }
    const Observable::BatchGuard batch(*this);
    const QString own = planLocale();
    const QMap<QString, LocalePlan> plans = otherPlans();
    QSet<QString> chosen{own};
    for (const QString& locale : m_request.locales.value_or(QStringList())) {
        // A requested locale without a plan is dropped, as there would be nothing to fill it with.
        if (locale == own || plans.contains(locale)) {
            chosen.insert(locale);
        }
    }
    setIfChanged(m_locales, chosen);
    fillFields();
    // changesMayHaveChanged() does nothing until this is set, so the call inside fillFields()
    // schedules no read and the one below asks for the first.
    setIfChanged(m_started, true);
    changesMayHaveChanged();
}

std::optional<PlanExport::Plan> PublishReviewModel::planFor(const QString& storefront) const {
    return m_plans ? m_plans(*m_app, storefront) : std::nullopt;
}

// The starting texts for a locale. A draft's fields win, with live texts for those it leaves out;
// the own locale takes the request's change; any other locale takes its keywords from its plan and
// keeps the live name. Empty when such a locale has no plan, in which case fillFields() tries
// again on its next call.
std::optional<LocaleFields> PublishReviewModel::initialFields(const QString& locale) const {
    const std::shared_ptr<ListingSnapshot> live = liveSnapshot(locale);
    const QString liveName = live ? live->name() : m_app->displayName(m_app->storefront());
    const QString liveSubtitle = live ? live->subtitle() : QString();
    const QString liveKeywords = live ? live->keywords() : QString();
    if (const std::optional<PlanDraft> found = draft()) {
        return LocaleFields{found->name.value_or(liveName), found->subtitle.value_or(liveSubtitle),
                            found->keywords.value_or(liveKeywords)};
    }
    if (locale == planLocale()) {
        const std::optional<LocaleChange>& plan = m_request.planChange;
        LocaleFields fields;
        fields.name = plan && plan->name ? *plan->name : liveName;
        if (plan && plan->subtitle) {
            fields.subtitle = *plan->subtitle;
        } else {
            fields.subtitle = live ? liveSubtitle : m_app->subtitle(m_app->storefront());
        }
        // With no keywords in the change the field starts empty, and reviewChangedField() treats
        // an empty field as no change.
        fields.keywords = plan && plan->keywords ? *plan->keywords : QString();
        return fields;
    }
    const QMap<QString, LocalePlan> plans = otherPlans();
    const auto entry = plans.constFind(locale);
    if (entry == plans.constEnd()) {
        return std::nullopt;
    }
    const std::optional<PlanExport::Plan> plan = planFor(entry->storefront);
    if (!plan) {
        return std::nullopt;
    }
    return LocaleFields{liveName, live ? liveSubtitle : plan->subtitle, plan->keywordField};
}

void PublishReviewModel::fillFields() {
    bool added = false;
    const QStringList targets = targetLocales();
    for (const QString& locale : targets) {
        // Texts already there are never replaced, so what the user typed survives a new run and
        // also deselecting and choosing the locale again.
        if (m_fields.contains(locale)) {
            continue;
        }
        if (const std::optional<LocaleFields> fields = initialFields(locale)) {
            m_fields.insert(locale, *fields);
            added = true;
        }
    }
    if (fromPlan()) {
        const QString own = planLocale();
        const QMap<QString, LocalePlan> plans = otherPlans();
        for (const QString& locale : targets) {
            if (m_subtitleIdeas.contains(locale)) {
                continue;
            }
            // The ideas sent with the request spare a call to the plan source for the own locale.
            if (locale == own && m_request.subtitleIdeas) {
                m_subtitleIdeas.insert(locale, *m_request.subtitleIdeas);
                added = true;
                continue;
            }
            const QString storefront =
                locale == own ? m_app->storefront() : plans.value(locale).storefront;
            if (storefront.isEmpty()) {
                continue;
            }
            if (const std::optional<PlanExport::Plan> plan = planFor(storefront)) {
                QStringList ideas;
                for (const PlanExport::SubtitleProposal& proposal : plan->subtitleProposals) {
                    ideas.append(proposal.text);
                }
                // An empty list is stored as well, so a plan without proposals is not asked for
                // again.
                m_subtitleIdeas.insert(locale, ideas);
                added = true;
            }
        }
    }
    // Announces only real additions; a call that finds everything filled stays silent.
    if (added) {
        changesMayHaveChanged();
        notifyChanged();
    }
}

// Schedules a read only if the changes differ from those last scheduled. Adding a trailing space
// to the keywords leaves the trimmed text equal, so no read follows.
void PublishReviewModel::changesMayHaveChanged() {
    if (!m_started || m_result) {
        return;
    }
    const QList<LocaleChange> now = changes();
    if (m_scheduledChanges && *m_scheduledChanges == now) {
        return;
    }
    m_scheduledChanges = now;
    readAfterEdit();
}

void PublishReviewModel::readAfterEdit() {
    // Raised at once, not when the timer fires, so a read still under way for the older texts is
    // discarded even if it returns during the delay.
    ++m_loadGeneration;
    // The opening read waits only for the rest of its turn: there is no typing to let rest yet.
    m_readTimer.start(m_firstReadAsked ? readDelayMs : 0);
    m_firstReadAsked = true;
}

void PublishReviewModel::retry() {
    // A waiting timer would only repeat the read that starts here.
    m_readTimer.stop();
    fireAndForget(loadPreview(0, true));
}

// Reads the preview for the current changes. The timer passes the generation it belongs to; with
// newGeneration set, the number passed in is ignored and a new one is taken, which outdates any
// read under way.
QCoro::Task<void> PublishReviewModel::loadPreview(int generation, bool newGeneration) {
    if (newGeneration) {
        generation = ++m_loadGeneration;
    }
    const QList<LocaleChange> reading = changes();
    // With no locale to ask about, the old preview is dropped and the loading state ends without a
    // request.
    if (reading.isEmpty()) {
        const Observable::BatchGuard batch(*this);
        setIfChanged(m_preview, std::nullopt);
        setIfChanged(m_previewed, std::nullopt);
        setIfChanged(m_loading, false);
        co_return;
    }
    setIfChanged(m_loading, true);
    // The coroutine can outlast the model, so no member may be used after the wait until this
    // pointer has been checked.
    const QPointer<PublishReviewModel> self(this);
    std::optional<PublishPreview> read;
    std::optional<QString> failure;
    try {
        auto previewing = m_center.preview(m_app->appId(), appName(), reading);
        read = co_await std::move(previewing);
    } catch (const CancelledError&) {
        failure = QStringLiteral("Reading App Store Connect was interrupted.");
    } catch (...) {
        failure = PublishError::from(std::current_exception()).message();
    }
    // A newer read, or the sheet going away, makes this one's outcome worthless.
    if (!self || generation != m_loadGeneration) {
        co_return;
    }
    const Observable::BatchGuard batch(*this);
    if (read) {
        setIfChanged(m_preview, std::move(read));
        // Keeps the exact changes this preview belongs to; canWrite() and blockingIssues() compare
        // the current texts with them.
        setIfChanged(m_previewed, reading);
        setIfChanged(m_loadError, std::nullopt);
    } else {
        // Only the error is set: an earlier preview and its changes remain as they were.
        setIfChanged(m_loadError, failure);
    }
    setIfChanged(m_loading, false);
    offerCreateVersion();
}

// Opens the create-version prompt by itself at most once per review, so dismissing it is respected
// on later reads. The problem is recognized by its message, which must stay the same text that
// PublishError gives.
void PublishReviewModel::offerCreateVersion() {
    if (m_preview && m_preview->versionProblem &&
        *m_preview->versionProblem == PublishError::noEditableVersion().message() &&
        !m_offeredVersion && !m_result) {
        m_offeredVersion = true;
        setIfChanged(m_showCreateVersion, true);
    }
}

// The version string is taken by value so that it lives in the coroutine across the wait. A
// failure is not caught here and reaches whoever awaits this task.
QCoro::Task<void> PublishReviewModel::createVersion(QString versionString) {
    const QPointer<PublishReviewModel> self(this);
    PublishCenter& center = m_center;
    auto creating = center.createVersion(m_app->appId(), versionString);
    co_await std::move(creating);
    if (!self) {
        co_return;
    }
    // Reads again under a new generation, so the preview reflects the version just created.
    auto reading = loadPreview(0, true);
    co_await std::move(reading);
}

void PublishReviewModel::write() {
    // Checked again here, so a call made while a write or read is under way, or with texts changed
    // since the preview, does nothing.
    if (!canWrite()) {
        return;
    }
    m_readTimer.stop();
    // Makes canWrite() false from here on, so a second press can't start a second write.
    setIfChanged(m_writing, true);
    // canWrite() has just confirmed that these changes equal the previewed ones.
    fireAndForget(runWrite(changes(), m_app->appId(), appName()));
}

QCoro::Task<void> PublishReviewModel::runWrite(QList<LocaleChange> changes, QString appId,
                                               QString appName) {
    const QPointer<PublishReviewModel> self(this);
    // The center outlives every sheet: the write, its log entry and the draft's status finish
    // there even when this review is closed meanwhile.
    PublishCenter& center = m_center;
    // Copied before the wait, because the error path below needs the source and draft id even if
    // the model is gone by then.
    const ReviewRequest request = m_request;
    PublishOutcome outcome;
    try {
        auto writing = center.write(appId, appName, changes, request.source, PublishSource::app,
                                    request.draftId);
        outcome = co_await std::move(writing);
    } catch (...) {
        // A write that throws gets an entry made here, so the review ends with a result to show in
        // either case.
        outcome.entry.id = QUuid::createUuid();
        outcome.entry.date = QDateTime::currentDateTimeUtc();
        outcome.entry.appId = appId;
        outcome.entry.appName = appName;
        outcome.entry.source = request.source;
        outcome.entry.draftId = request.draftId;
        outcome.entry.error = PublishError::from(std::current_exception()).message();
    }
    if (!self) {
        co_return;
    }
    // Result and end of writing are told together, so no observer sees a finished write without
    // its result.
    const Observable::BatchGuard batch(*this);
    setIfChanged(m_result, outcome.entry);
    setIfChanged(m_saveFailures, outcome.saveFailures);
    setIfChanged(m_writing, false);
}

LocaleFetchState PublishReviewModel::fetchState(const QString& locale) const {
    const std::optional<QString> storefront = storefrontCodeForPublishLocale(locale);
    // Without a storefront or a session there is nothing to follow, and the locale counts as
    // available.
    if (!storefront || !m_session) {
        return LocaleFetchState::available();
    }
    // Lower case, as in confirmFetch(), so the lookup uses the same form of the code as the queue.
    const QString code = storefront->toLower();
    if (m_session->isAnalyzing(m_app->appId(), code)) {
        return LocaleFetchState::running(m_session->progress());
    }
    if (m_session->isQueued(m_app->appId(), code)) {
        return LocaleFetchState::queued();
    }
    return LocaleFetchState::available();
}

std::optional<LocaleFetch> PublishReviewModel::pickerFetch() {
    // No fetch is offered unless the review comes from the Plan and a session exists to run it.
    if (!fromPlan() || !m_session) {
        return std::nullopt;
    }
    const QPointer<PublishReviewModel> self(this);
    LocaleFetch fetch;
    // The callback may be kept longer than the model, so it holds a QPointer and answers
    // "available" once the model is gone.
    fetch.state = [self](const QString& locale) {
        return self ? self->fetchState(locale) : LocaleFetchState::available();
    };
    return fetch;
}

// Only parks the locales. Nothing is queued until confirmFetch(), and clearPendingFetch() drops
// the request.
void PublishReviewModel::requestFetch(const QStringList& locales) {
    if (locales.isEmpty() || m_result) {
        return;
    }
    setIfChanged(m_pendingFetch, std::optional<QStringList>(locales));
}

void PublishReviewModel::clearPendingFetch() {
    setIfChanged(m_pendingFetch, std::optional<QStringList>());
}

void PublishReviewModel::confirmFetch() {
    if (!m_pendingFetch) {
        return;
    }
    QStringList storefronts;
    for (const QString& locale : *m_pendingFetch) {
        // Locales with no storefront are skipped, since an analysis runs per storefront.
        if (const std::optional<QString> code = storefrontCodeForPublishLocale(locale)) {
            storefronts.append(code->toLower());
        }
    }
    // Comes after the loop, which reads the pending list, and runs even if nothing can be queued,
    // so the question doesn't stay open.
    clearPendingFetch();
    if (m_session && !storefronts.isEmpty()) {
        // When a run finishes, the session's last run id changes and the handler in the
        // constructor fills the new locale's texts.
        m_session->enqueue(m_app, storefronts);
    }
}

void PublishReviewModel::close() {
    m_readTimer.stop();
    // Clears the center only if it still holds this review's request, so closing an old review
    // doesn't end a newer one.
    if (m_center.reviewRequest() && m_center.reviewRequest()->id == m_request.id) {
        m_center.setReviewRequest(std::nullopt);
    }
}

} // namespace vantora
