#pragma once

#include <optional>

#include <QAbstractButton>
#include <QPointer>

#include "tracking/WatchedApp.h"
#include "app/ScreenContext.h"

class QHBoxLayout;

namespace vantora {

class ContentSlot;
class ElidedLabel;
class MiniSpinner;
class WatchStore;

// The sidebar's button that names the watched app whose page is open and opens a list of
// every watched app, to move to the overview, to one app, or to watching another.
class WatchSwitcher : public QAbstractButton {
    Q_OBJECT

public:
    WatchSwitcher(ScreenContext context, QWidget* parent = nullptr);

    // The app the window names, when the store has it.
    std::optional<WatchedApp> selected() const;
    QString labelText() const;
    bool isPlaceholder() const;
    bool spinning() const;
    // The open list, while it is shown.
    QWidget* popover() const { return m_popover; }
    void openList();

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Hides the list at once and deletes it once the row that asked has returned.
    void closeList();

    ScreenContext m_context;
    WatchStore& m_watch;
    ContentSlot* m_icon;
    ElidedLabel* m_name;
    MiniSpinner* m_spinner;
    std::optional<QString> m_iconFor;
    QPointer<QWidget> m_popover;
};

} // namespace vantora
