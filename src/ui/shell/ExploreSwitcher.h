#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QMenu;

#include "app/ScreenContext.h"
#include "ui/shell/SwitcherControl.h"

namespace vantora {

class Exploration;

class MiniSpinner;
class SwitcherButton;
class SwitcherList;

// The sidebar's button naming the exploration the window is on, or the one being built; it
// opens the list of saved explorations to open one, start a new one or delete one.
class ExploreSwitcher : public SwitcherControl {
    Q_OBJECT

public:
    ExploreSwitcher(ScreenContext context, QWidget* parent = nullptr);

    // The saved explorations, newest first.
    void setExplorations(const QList<std::shared_ptr<Exploration>>& explorations);
    void refresh();


protected:
    SwitcherList* buildList() override;

private:
    std::shared_ptr<Exploration> current() const;
    std::shared_ptr<Exploration> find(const QUuid& id) const;
    QMenu* buildMenu(const QUuid& id, SwitcherList* list);

    ScreenContext m_context;
    QList<std::shared_ptr<Exploration>> m_explorations;
    bool m_showsSpinner = false;
};

} // namespace vantora
