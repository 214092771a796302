#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QMenu;

#include "ui/shell/ScreenContext.h"

namespace vantora {

class Exploration;

class Spinner;
class SwitcherButton;
class SwitcherList;

// The sidebar's button naming the exploration the window is on, or the one being built; it
// opens the list of saved explorations to open one, start a new one or delete one.
class ExploreSwitcher : public QWidget {
    Q_OBJECT

public:
    ExploreSwitcher(ScreenContext context, QWidget* parent = nullptr);

    // The saved explorations, newest first.
    void setExplorations(const QList<std::shared_ptr<Exploration>>& explorations);
    void refresh();

    SwitcherButton* button() const { return m_button; }
    SwitcherList* list() const;
    void openList();

private:
    std::shared_ptr<Exploration> current() const;
    std::shared_ptr<Exploration> find(const QUuid& id) const;
    SwitcherList* buildList();
    QMenu* buildMenu(const QUuid& id, SwitcherList* list);

    ScreenContext m_context;
    QList<std::shared_ptr<Exploration>> m_explorations;
    SwitcherButton* m_button;
    bool m_showsSpinner = false;
    QPointer<SwitcherList> m_list;
};

} // namespace vantora
