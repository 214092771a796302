/*
 * Declares the concrete ScreenParts, through which a screen can ask for a part by calling the
 * interface instead of naming the class that builds it. The object has no fields and its methods
 * are const, so what a part depends on comes in through the arguments: the context by value, and
 * apps and runs as shared pointers. Most signatures differ only in whether they need a run beside
 * the app.
 */
#pragma once

#include "app/ScreenParts.h"

namespace vantora {

// The window's factory as the screens see it: every part one screen shows inside another.
class FactoryParts final : public ScreenParts {
public:
    QWidget* rankingsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                             QWidget* parent) const override;
    QWidget* performanceSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                QWidget* parent) const override;
    QWidget* revenueSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                            QWidget* parent) const override;
    // Takes the run and its app separately, as do the other parts that show a run; the caller has
    // to pass a pair that belongs together.
    QWidget* runSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                        std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    QWidget* noPlanSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                           QWidget* parent) const override;
    QWidget* analysisProgress(ScreenContext context, std::shared_ptr<TrackedApp> app,
                              QWidget* parent) const override;
    QWidget* keywordInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                              std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    QWidget* competitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                 std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    // The two sheets come back as QDialog, so the caller has the dialog's own interface for
    // showing them and hearing their result.
    QDialog* followSearchesSheet(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                 QWidget* parent) const override;
    QDialog* addSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                              std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    QWidget* planPage(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                      std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    QWidget* competitorsTab(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                            std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    // This and publishCard return a part by value rather than a bare widget.
    TrackingPart trackingSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                 std::shared_ptr<TrackedApp> app, TrackingForm form,
                                 QWidget* parent) const override;
    PublishPart publishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                            std::shared_ptr<TrackedApp> app, QWidget* parent) const override;
    QWidget* connectionStep(ScreenContext context, ConnectionLeads leads,
                            QWidget* parent) const override;
    // The one part made without a ScreenContext: it gets the store by reference, so the caller
    // must keep that store alive. An empty rating means that none is known to the caller.
    QWidget* reviewBrowser(CompetitorStore& store, const QString& appId, const QString& storefront,
                           std::optional<double> rating, int pageSize,
                           QWidget* parent) const override;
    // Returns nothing and takes no parent, so the caller gets no widget to place or keep.
    void openScreenshots(ScreenContext context, const ScreenshotRequest& request) const override;
    // An empty tab means the caller asks for no particular one.
    QWidget* openSettings(ScreenContext context, QWidget* parent,
                          std::optional<SettingsTab> tab) const override;
};

} // namespace vantora
