#pragma once

#include <optional>

#include <QPointer>

#include "tracking/WatchedApp.h"
#include "app/ScreenContext.h"
#include "ui/kit/SwitcherButton.h"

namespace vantora {

class ContentSlot;
class MiniSpinner;
class WatchStore;

// The sidebar's button that names the watched app whose page is open and opens a list of
// every watched app, to move to the overview, to one app, or to watching another. It wears the
// same card as the sidebar's other switchers.
class WatchSwitcher : public SwitcherButton {
    Q_OBJECT

public:
    WatchSwitcher(ScreenContext context, QWidget* parent = nullptr);

    // The app the window names, when the store has it.
    std::optional<WatchedApp> selected() const;
    QString labelText() const;
    bool spinning() const;
    // The open list, while it is shown.
    QWidget* popover() const { return m_popover; }
    void openList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WatchSwitcher(ScreenContext context, ContentSlot* icon, QWidget* parent);
    void refresh();
    // Hides the list at once and deletes it once the row that asked has returned.
    void closeList();

    ScreenContext m_context;
    WatchStore& m_watch;
    ContentSlot* m_icon;
    MiniSpinner* m_spinner;
    std::optional<QString> m_iconFor;
    QPointer<QWidget> m_popover;
};

} // namespace vantora
