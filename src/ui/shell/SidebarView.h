#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>

#include "app/RunTab.h"
#include "ui/domain/NextTurn.h"
#include "app/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AppSwitcher;
class LinkDropHighlight;
class ExploreSwitcher;
class SidebarSectionRow;
class UpdateAvailableButton;

// The sidebar of a main window: the app switcher with the app's sections (or an empty state
// without apps), the exploration switcher with Explore, the watch switcher with Watch, the
// update notice, feedback and the account. App Store links dropped on it open Add App with the
// link. It keeps no navigation of its own: everything is the window model's.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    SidebarView(ScreenContext context, QWidget* parent = nullptr);

    bool isDropTargeted() const { return m_dropTargeted; }
    LinkDropHighlight* dropHighlight() const { return m_dropHighlight; }

    // Opens Add App with the first dropped App Store link; false, changing nothing, without one.
    bool acceptDroppedLinks(const QList<QUrl>& urls);

    // Reads the apps and explorations again; the store's changes call it on the next turn.
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildEmptyState();
    void refreshRows();
    void refreshUpdate();
    void setDropTargeted(bool targeted);
    // Slides the selection pill from the row that had it to the one that has it now.
    void movePill(SidebarSectionRow* from, SidebarSectionRow* to);
    QList<SidebarSectionRow*> allRows() const;
    // Puts the controls in the Tab order they are shown in, top to bottom.
    void orderTabStops();

    ScreenContext m_context;
    NextTurn m_later;
    QVBoxLayout* m_layout;
    AppSwitcher* m_appSwitcher;
    QWidget* m_emptyState;
    QList<std::pair<RunTab, SidebarSectionRow*>> m_sectionRows;
    ExploreSwitcher* m_exploreSwitcher;
    SidebarSectionRow* m_exploreRow;
    SidebarSectionRow* m_watchRow;
    QPointer<UpdateAvailableButton> m_updateButton;
    // The notice with its padding; one that is leaving is no longer held here.
    QPointer<QWidget> m_updateNotice;
    int m_updateIndex = 0;
    bool m_hasApps = false;
    bool m_dropTargeted = false;
    LinkDropHighlight* m_dropHighlight = nullptr;
    QPointer<SidebarSectionRow> m_pillRow;
    QVariantAnimation* m_pillMotion;
    QRectF m_pillFrom;
    QRectF m_pillTo;
};

} // namespace vantora
