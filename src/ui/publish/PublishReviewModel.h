#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcorotask.h>

#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "model/LocaleFields.h"
#include "model/PublishLocaleRow.h"
#include "plan/LocaleChange.h"
#include "plan/MetadataField.h"
#include "plan/PlanDraft.h"
#include "platform/Observable.h"
#include "publish/PlanExport.h"
#include "publish/ReviewRequest.h"
#include "ui/domain/LocalePickerRules.h"

namespace vantora {

class AnalysisSession;
class ListingSnapshot;
class PublishCenter;
class TrackedApp;

// Everything the publish review sheet shows and does, without a widget: which locales are
// reviewed with which texts, the debounced reads of App Store Connect (only the newest read's
// outcome counts), and the write, which runs in the publish center so that closing the sheet
// never loses it. Lives on the main thread; the center and the session outlive it.
class PublishReviewModel : public Observable {
    Q_OBJECT

public:
    // The Plan of the app in a storefront, when one can be built from its newest analysis there.
    using PlanSource =
        std::function<std::optional<PlanExport::Plan>(const TrackedApp& app,
                                                       const QString& storefront)>;

    // How long edited fields must rest before App Store Connect is read for them; the fields
    // the review opens with are read at once.
    static constexpr int readDelayMs = 350;

    PublishReviewModel(ReviewRequest request, std::shared_ptr<TrackedApp> app,
                       PublishCenter& center, AnalysisSession* session, PlanSource plans,
                       QObject* parent = nullptr);
    ~PublishReviewModel() override;

    const ReviewRequest& request() const { return m_request; }
    TrackedApp& app() const { return *m_app; }
    const std::shared_ptr<TrackedApp>& appPointer() const { return m_app; }
    PublishCenter& center() const { return m_center; }
    AnalysisSession* session() const { return m_session; }

    // Stored state.
    const QSet<QString>& locales() const { return m_locales; }
    void setLocales(const QSet<QString>& locales);
    const QMap<QString, LocaleFields>& fields() const { return m_fields; }
    QStringList subtitleIdeas(const QString& locale) const { return m_subtitleIdeas.value(locale); }
    const std::optional<PublishPreview>& preview() const { return m_preview; }
    bool loading() const { return m_loading; }
    int loadGeneration() const { return m_loadGeneration; }
    bool editAnyway() const { return m_editAnyway; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    bool writing() const { return m_writing; }
    const std::optional<PublishLogEntry>& result() const { return m_result; }
    // Records that could not be saved after the write; the changes stay in memory.
    const QStringList& saveFailures() const { return m_saveFailures; }
    bool showCreateVersion() const { return m_showCreateVersion; }
    void setShowCreateVersion(bool shown);
    bool started() const { return m_started; }
    // The changes the held preview was read for.
    const std::optional<QList<LocaleChange>>& previewedChanges() const { return m_previewed; }

    // One field of a locale's edited texts; a locale without texts ignores the write. An edit is
    // told by fieldEdited(), not changed(): it alters that field and what derives from the
    // changes (whether Write is offered, and why not), nothing else the review holds.
    QString fieldText(const QString& locale, MetadataField field) const;
    void setFieldText(const QString& locale, MetadataField field, const QString& text);

    // Derived values.
    std::optional<PlanDraft> draft() const;
    bool fromPlan() const { return !m_request.draftId.has_value(); }
    QString planLocale() const;
    std::shared_ptr<ListingSnapshot> liveSnapshot(const QString& locale) const;
    LocaleFields liveFields(const QString& locale) const;
    QSet<QString> allLocales() const;
    QMap<QString, LocalePlan> otherPlans() const;
    QStringList targetLocales() const;
    PublishLocaleGroups localeRows() const;
    QList<LocaleChange> changes() const;
    QString writeTitle() const;
    QString appName() const;
    // The version being prepared cannot take anything, because it already holds every value.
    bool alreadyInVersion() const;
    // Why Write is off now; none when a write may start.
    std::optional<QString> writeBlockReason() const;
    // Write is offered: a preview read for exactly the current changes allows it, and nothing
    // else is under way.
    bool canWrite() const;
    std::optional<LocalePreview> localePreview(const QString& locale) const;
    // The findings that keep a locale's texts on screen from being written: the preview's while
    // it was read for these texts, else the same rules applied to them here, so that a finding
    // reads right at each key and not only once the texts are read again.
    QList<MetadataIssue> blockingIssues(const QString& locale) const;
    // The live version's number, empty without a live listing.
    QString liveVersion() const;

    // Where the analysis of the storefront that carries a locale stands.
    LocaleFetchState fetchState(const QString& locale) const;
    // The locale picker's analysis hooks; none for a draft review, which offers no analysis.
    std::optional<LocaleFetch> pickerFetch();
    // The locales whose storefronts the user asked to analyse, awaiting confirmation.
    const std::optional<QStringList>& pendingFetch() const { return m_pendingFetch; }
    void requestFetch(const QStringList& locales);
    void clearPendingFetch();
    // Queues an analysis of each pending locale's storefront, once each, and clears the request.
    void confirmFetch();

    // Selects the starting locales and texts; runs once.
    void start();
    void fillFields();
    // Reads again at once, discarding any read under way.
    void retry();
    // Creates the version to write to, then reads again; throws the creation's failure.
    QCoro::Task<void> createVersion(QString versionString);
    // Starts the write in the publish center; the outcome lands in result().
    void write();
    void editAgain() { setIfChanged(m_editAnyway, true); }
    // Ends the review in every window.
    void close();

signals:
    void fieldEdited(const QString& locale, MetadataField field);

private:
    std::optional<LocaleFields> initialFields(const QString& locale) const;
    // What writing a locale's texts over its live ones would change; none without its texts.
    std::optional<LocaleChange> changeOf(const QString& locale, const LocaleFields& live) const;
    std::optional<PlanExport::Plan> planFor(const QString& storefront) const;
    void changesMayHaveChanged();
    void readAfterEdit();
    QCoro::Task<void> loadPreview(int generation, bool newGeneration);
    QCoro::Task<void> runWrite(QList<LocaleChange> changes, QString appId, QString appName);
    void offerCreateVersion();

    ReviewRequest m_request;
    std::shared_ptr<TrackedApp> m_app;
    PublishCenter& m_center;
    AnalysisSession* m_session;
    PlanSource m_plans;

    QSet<QString> m_locales;
    QMap<QString, LocaleFields> m_fields;
    QMap<QString, QStringList> m_subtitleIdeas;
    std::optional<PublishPreview> m_preview;
    std::optional<QList<LocaleChange>> m_previewed;
    bool m_loading = false;
    int m_loadGeneration = 0;
    bool m_editAnyway = false;
    std::optional<QString> m_loadError;
    bool m_writing = false;
    std::optional<PublishLogEntry> m_result;
    QStringList m_saveFailures;
    bool m_showCreateVersion = false;
    bool m_offeredVersion = false;
    bool m_started = false;
    std::optional<QStringList> m_pendingFetch;

    std::optional<QList<LocaleChange>> m_scheduledChanges;
    QTimer m_readTimer;
    bool m_firstReadAsked = false;
};

} // namespace vantora
