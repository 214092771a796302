#pragma once

#include <memory>
#include <optional>

#include <QPointer>

#include "plan/LocaleChange.h"
#include "ui/kit/CardFrame.h"
#include "app/ScreenContext.h"

class QLabel;
class QMenu;
class QVBoxLayout;

namespace vantora {

enum class SettingsTab;

class AIDraftsSection;
class AnalysisRun;
class KitLabel;
class MCPStatusDotView;
class PillButton;
class TrackedApp;

// The Plan page's last card: opens the review of the Plan, connects an assistant over MCP,
// exports the keywords and the Plan, tells how the app's last write went, and lists its
// drafts. Holds no state of its own; everything is read again when a source changes.
class PublishCard : public CardFrame {
    Q_OBJECT

public:
    PublishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    PillButton* publishButton() const { return m_publish; }
    PillButton* mcpButton() const { return m_mcp; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QString lastWriteText() const;
    AIDraftsSection* drafts() const { return m_drafts; }

    // The fields the Plan page on screen would write, its applied or pending subtitle included,
    // and the subtitles it proposes; until the page says, the card works them out from the run.
    void setPlanChange(const LocaleChange& change, const QStringList& subtitleIdeas);
    LocaleChange planChange() const;

    void reviewAndPublish();
    void mcpPressed();

signals:
    // Export → Plan as JSON… was chosen for this card's app and run.
    void planExportRequested(const std::shared_ptr<TrackedApp>& app,
                             const std::shared_ptr<AnalysisRun>& run);

private:
    void refresh();
    void refreshLastWrite();
    void openSettings(SettingsTab tab);

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    PillButton* m_mcp = nullptr;
    MCPStatusDotView* m_dot = nullptr;
    PillButton* m_export = nullptr;
    QMenu* m_exportMenu = nullptr;
    PillButton* m_publish = nullptr;
    QWidget* m_lastWriteBox = nullptr;
    QString m_lastWriteKey;
    AIDraftsSection* m_drafts = nullptr;
    std::optional<LocaleChange> m_planChange;
    QStringList m_subtitleIdeas;
    QPointer<QWidget> m_settings;
};

} // namespace vantora
