#pragma once

#include <memory>
#include <optional>

#include <QUuid>
#include <QWidget>

#include "explore/ExploreMode.h"
#include "ui/explore/ExploreLine.h"
#include "app/ScreenContext.h"

class QAbstractButton;
class QSplitter;

namespace vantora {

class ContentSlot;
class Exploration;
class ExplorationPage;
class InspectorToggle;
class SearchField;

// The Explore section: the progress of a running exploration, the page of the chosen one with
// its inspector, or the form for a new one, under a bar to stop, start anew and filter.
class ExploreView : public QWidget {
    Q_OBJECT

public:
    enum class Showing { progress, page, start };
    static constexpr double inspectorRoom = 930;

    ExploreView(ScreenContext context, QWidget* parent = nullptr);
    ~ExploreView() override;

    Showing showing() const { return m_showing; }
    std::shared_ptr<Exploration> selectedExploration() const;
    ExplorationPage* page() const;
    QWidget* inspector() const;
    bool inspectorShown() const { return m_inspectorShown; }
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    const QList<ExploreLine::Sort>& sort() const { return m_sort; }
    void stop();

private:
    void refresh();
    void refreshInspector();
    // Whether the inspector fits beside the selected exploration's table.
    bool inspectorFits() const;
    void openPending();
    // The form for a new exploration; after a failed one, it holds what was typed for it.
    QWidget* startForm();

    ScreenContext m_context;
    ContentSlot* m_content;
    ContentSlot* m_inspector;
    QWidget* m_inspectorColumn;
    QAbstractButton* m_cancel;
    QAbstractButton* m_new;
    SearchField* m_filterField;
    InspectorToggle* m_inspectorToggle;
    Showing m_showing = Showing::start;
    std::optional<QUuid> m_shownId;
    std::optional<QUuid> m_lastSelection;
    bool m_inspectorShown = false;
    QString m_filter;
    QList<ExploreLine::Sort> m_sort;
    // The selected exploration the sort order was last chosen for.
    std::optional<QUuid> m_sortedFor;
    bool m_sortChosen = false;
    std::optional<QString> m_alertedError;
    // What the last exploration started here was of, so a failed one can be tried again.
    QString m_startedSeed;
    ExploreMode m_startedMode = ExploreMode::niche;
    bool m_inspectorQueued = false;
};

} // namespace vantora
