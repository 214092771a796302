#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "ui/shell/ScreenContext.h"

class QDialog;
class QObject;
class QWidget;

namespace vantora {

class AnalysisRun;
class CompetitorEntry;
struct LocaleChange;
class TrackedApp;
enum class SettingsTab;
struct ListingState;

// Builds every page, section and sheet a main window shows, so the window and the pages that
// hold other pages name what they show without knowing how it is made. Each returns a new
// widget owned by parent; sheets are dialogs the caller opens with open().
class ScreenFactory {
public:
    // The detail column of a window.
    static QWidget* welcomePage(ScreenContext context, bool hasApps, QWidget* parent);
    static QWidget* watchPage(ScreenContext context, QWidget* parent);
    static QWidget* explorePage(ScreenContext context, QWidget* parent);
    static QWidget* appPage(ScreenContext context, std::shared_ptr<TrackedApp> app,
                            QWidget* parent);
    // What a signed-out window shows instead of its sidebar and pages.
    static QWidget* accountGate(ScreenContext context, QWidget* parent);

    // The sections of an app's page.
    static QWidget* rankingsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                    QWidget* parent);
    static QWidget* performanceSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                       QWidget* parent);
    static QWidget* revenueSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                   QWidget* parent);
    // Plan, Keywords and Competitors of a run.
    static QWidget* runSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                               std::shared_ptr<TrackedApp> app, QWidget* parent);
    // Plan, Keywords and Competitors while the storefront has no run.
    static QWidget* noPlanSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                  QWidget* parent);
    // Every section but Rankings while this app is analysed in its storefront.
    static QWidget* analysisProgress(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                     QWidget* parent);
    // The Competitors tab inside a run's page.
    static QWidget* competitorsTab(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                   std::shared_ptr<TrackedApp> app, QWidget* parent);
    // The slots of the Plan page filled by other screens.
    static QWidget* publishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                std::shared_ptr<TrackedApp> app, QWidget* parent);
    // Hands the Plan page's change (what publishing would write) to its publish card.
    static void setPublishPlanChange(QWidget* card, const LocaleChange& change);
    // The tracking section in one of its two forms: the latest listing update's results (the
    // Plan header's accessory) or the coverage of the followed searches.
    enum class TrackingPart { update, headline };
    static QWidget* trackingSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                    std::shared_ptr<TrackedApp> app, TrackingPart part,
                                    QWidget* parent);
    // Hands a tracking section the live listing and the one the Plan would make, as they change.
    static void setTrackingListings(QWidget* section, const ListingState& live,
                                    const ListingState& planned);

    // The inspector of an app's page.
    static QWidget* keywordInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                     std::shared_ptr<TrackedApp> app, QWidget* parent);
    static QWidget* competitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                        std::shared_ptr<TrackedApp> app, QWidget* parent);

    // Window-wide sheets.
    static QDialog* addAppSheet(ScreenContext context, QWidget* parent);
    static QDialog* signInSheet(ScreenContext context, QWidget* parent);
    static QDialog* feedbackSheet(ScreenContext context, QWidget* parent);
    // The sheets of an app's page.
    static QDialog* appInfoSheet(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                 QWidget* parent);
    static QDialog* addSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                     std::shared_ptr<TrackedApp> app, QWidget* parent);
    static QDialog* followSearchesSheet(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                        QWidget* parent);

    // The presenters a signed-in window keeps: they watch the publish centre and open the
    // review sheet or the assistant's options over the window themselves.
    static QObject* publishReviewPresenter(ScreenContext context, QWidget* window);
    static QObject* optionsPresenter(ScreenContext context, QWidget* window);

    // The sidebar's parts other screens build; each may be null while it does not exist yet,
    // and the sidebar then leaves its place empty.
    static QWidget* watchSwitcher(ScreenContext context, QWidget* parent);
    static QWidget* feedbackLink(ScreenContext context, QWidget* parent);
    static QWidget* accountChip(ScreenContext context, QWidget* parent);

    // The settings window, one for the program.
    static QWidget* settingsWindow(AppServices& services, QWidget* parent);
    // Brings the program's settings window forward, making it when none is open; everything
    // that opens the settings goes through here, so there is only ever one. A screen that
    // sends the user there for one thing names the tab about it.
    static QWidget* openSettings(AppServices& services, QWidget* parent,
                                 std::optional<SettingsTab> tab = std::nullopt);
};

} // namespace vantora
