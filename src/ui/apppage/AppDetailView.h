#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "app/RunTab.h"
#include "ui/kit/AlertSheet.h"
#include "ui/apppage/AppPageRules.h"
#include "ui/apppage/PageAnalysisStarter.h"
#include "publish/CSVDocument.h"
#include "app/ScreenContext.h"

class QDialog;
class QParallelAnimationGroup;

namespace vantora {

class AnalysisRun;
class AppHeader;
class AppPageToolbar;
class PaneSplitter;
class TrackedApp;

// The page of one tracked app in one window: toolbar, header, the chosen section and, beside
// Keywords and Competitors, the inspector. It decides which run it shows, presents the app's
// sheets from the window's flags, deletes runs and exports their keywords.
class AppDetailView : public QWidget {
    Q_OBJECT

public:
    AppDetailView(ScreenContext context, std::shared_ptr<TrackedApp> app,
                  QWidget* parent = nullptr);
    ~AppDetailView() override;

    const std::shared_ptr<TrackedApp>& app() const { return m_app; }
    QWidget* content() const { return m_content; }
    QWidget* inspector() const { return m_inspector; }
    bool inspectorShown() const { return m_inspectorShown; }
    ToolbarDensity density() const { return m_density; }
    bool movingForward() const { return m_movingForward; }
    std::shared_ptr<AnalysisRun> currentRun() const;
    QList<std::shared_ptr<AnalysisRun>> runsHere() const;

    // The toolbar's choices and the dialogs' outcomes, also reached from the keyboard.
    void chooseRun(const QUuid& id);
    void askToDeleteRun();
    // Deletes the shown run; false with a message shown when the store could not save it.
    bool deleteCurrentRun();
    // The inspector's width while shown, 0 while hidden.
    int inspectorWidth() const;
    // Writes the shown run's keywords to the file; false with a message shown on failure.
    bool exportKeywords(const QString& path);
    QString proposedExportName() const;
    // The keyword file of the shown run, highest score first; absent without a run.
    std::optional<CSVDocument> exportDocument() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Redraws the page from the run it shows and the window's state; it only reads them.
    void refresh();
    // Something the shown run depends on changed: settles the run, tells the window, redraws.
    void followSources();
    // Chooses the run the page shows; a new one is told to the window with its choices cleared.
    void followShownRun();
    // Opens the sheets the window's flags ask for.
    void presentSheets();
    // `moved` tells that the window's section changed since the last redraw.
    void refreshContent(RunTab section, bool moved, bool runningHere,
                        const std::shared_ptr<AnalysisRun>& run);
    // The content shown fades in, sliding a little from the side the section comes from.
    void moveContentIn(QWidget* shown);
    void refreshInspector(RunTab section, bool wanted, const std::shared_ptr<AnalysisRun>& run);
    // Shares the body out: the inspector keeps the width it was given or dragged to, as far as
    // the content keeps its least width beside it; it gives way before the content does.
    void shareBody();
    void refreshHeader(const QString& storefront);
    void refreshToolbar(RunTab section, const QList<std::shared_ptr<AnalysisRun>>& runs,
                        const std::shared_ptr<AnalysisRun>& run, bool runningHere,
                        bool available);
    void refreshAlert();
    void reportDetailEnd();
    void startReportBuild();
    // A failed action: the title says what failed, the message why.
    void showFailure(const QString& title, const QString& reason);
    void openExporter();
    QList<SuggestedStorefront> suggestions() const;

    ScreenContext m_context;
    std::shared_ptr<TrackedApp> m_app;
    PageAnalysisStarter m_starter;
    AppPageToolbar* m_toolbar;
    AppHeader* m_header;
    QWidget* m_contentHost;
    QWidget* m_content = nullptr;
    QWidget* m_inspector = nullptr;
    QWidget* m_inspectorHost;
    // The page and its inspector, parted by a line the user drags.
    PaneSplitter* m_body;
    // The section whose ideal width the inspector was last given.
    std::optional<RunTab> m_inspectorSizedFor;
    // The width the inspector is meant to have: its section's ideal one, or the user's drag.
    int m_inspectorWanted = 0;

    std::optional<QUuid> m_selectedRunID;
    ToolbarDensity m_density = ToolbarDensity::regular;
    bool m_inspectorShown = false;
    bool m_movingForward = true;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_appeared = false;

    std::optional<RunTab> m_lastSection;
    QString m_lastStorefront;
    std::optional<QUuid> m_lastRunID;
    std::optional<QUuid> m_shownRunID;
    bool m_hadShownRun = false;
    QString m_contentKey;
    // The content's fade and slide while it runs.
    QPointer<QParallelAnimationGroup> m_contentMotion;
    QString m_inspectorKey;
    qint64 m_builtVersion = -1;
    int m_periodDays = 28;

    QPointer<QDialog> m_infoSheet;
    QPointer<QDialog> m_followSheet;
    QPointer<QDialog> m_judgeSheet;
    QPointer<QWidget> m_exporter;
    QPointer<AlertSheet> m_alert;
    QPointer<AlertSheet> m_deleteDialog;
    QPointer<AlertSheet> m_failure;
};

} // namespace vantora
