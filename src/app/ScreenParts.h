#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/ScreenContext.h"

class QDialog;
class QWidget;

namespace vantora {

class AnalysisRun;
class CompetitorStore;
class TrackedApp;
enum class SettingsTab;
struct ListingState;
struct LocaleChange;

// The parts of a page that another screen owns, made for the page that shows them. A screen
// asks for them here instead of including the screen that makes them, so no screen sees
// another; the window's factory makes every one. Each widget is owned by its parent; a null
// parent hands ownership to whoever places it.
class ScreenParts {
public:
    // The tracking section and how its page hands it the live listing and the one the Plan
    // would make, as they change.
    struct TrackingPart {
        QWidget* widget = nullptr;
        std::function<void(const ListingState& live, const ListingState& planned)> setListings;
    };
    enum class TrackingForm { update, headline };
    // The publish card and how its page hands it the change publishing would write, with the
    // subtitles the page proposes.
    struct PublishPart {
        QWidget* widget = nullptr;
        std::function<void(const LocaleChange& change, const QStringList& subtitleIdeas)>
            setPlanChange;
    };
    // Where the sign-in's App Store Connect step leads the panel that shows it.
    struct ConnectionLeads {
        // App Store Connect took the key, or Continue was pressed on the stored one.
        std::function<void()> connected;
        // The user goes on without a key, to add an app by link.
        std::function<void()> skipped;
    };
    // Screenshots to open at full size in the program's one Screenshots window.
    struct ScreenshotRequest {
        QString appName;
        std::optional<QUrl> storeURL;
        QStringList iPhone;
        QStringList iPad;
        bool showIPad = false;
        int position = 0;
    };

    virtual ~ScreenParts() = default;

    // The sections of an app's page.
    virtual QWidget* rankingsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                     QWidget* parent) const = 0;
    virtual QWidget* performanceSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                        QWidget* parent) const = 0;
    virtual QWidget* revenueSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                    QWidget* parent) const = 0;
    virtual QWidget* runSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;
    virtual QWidget* noPlanSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                   QWidget* parent) const = 0;
    virtual QWidget* analysisProgress(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                      QWidget* parent) const = 0;
    // The inspectors of an app's page.
    virtual QWidget* keywordInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                      std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;
    virtual QWidget* competitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app,
                                         QWidget* parent) const = 0;
    // The sheets of an app's page.
    virtual QDialog* followSearchesSheet(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                         QWidget* parent) const = 0;
    virtual QDialog* addSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                      std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;

    // The tabs of a run's page besides its keywords.
    virtual QWidget* planPage(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                              std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;
    virtual QWidget* competitorsTab(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                    std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;
    // The slots of the Plan page filled by other screens.
    virtual TrackingPart trackingSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, TrackingForm form,
                                         QWidget* parent) const = 0;
    virtual PublishPart publishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                    std::shared_ptr<TrackedApp> app, QWidget* parent) const = 0;

    // The sign-in's step that connects App Store Connect, which the settings own; it follows
    // the leads while it lives.
    virtual QWidget* connectionStep(ScreenContext context, ConnectionLeads leads,
                                    QWidget* parent) const = 0;

    // A watched app's reviews, and its screenshots at full size.
    virtual QWidget* reviewBrowser(CompetitorStore& store, const QString& appId,
                                   const QString& storefront, std::optional<double> rating,
                                   int pageSize, QWidget* parent) const = 0;
    virtual void openScreenshots(ScreenContext context, const ScreenshotRequest& request) const = 0;

    // Brings the settings window forward at the named tab, making it when none is open.
    virtual QWidget* openSettings(ScreenContext context, QWidget* parent,
                                  std::optional<SettingsTab> tab) const = 0;
};

} // namespace vantora
