#pragma once

#include <QObject>

class QWindow;

namespace vantora {

// While a sheet (any modal window) is up, no key reaches the windows it covers. Qt itself drops
// the keys and clicks a covered window receives, but not its shortcuts; and a click on a covered
// window's menu bar lets the window manager make that window active, which moves focus to the page
// behind the sheet. So the shortcuts of a covered window are held back, and a covered window that
// becomes active hands the activation back to the sheet. One guard serves the whole program.
class SheetCover : public QObject {
    Q_OBJECT

public:
    // Installs the guard once for the application; later calls change nothing.
    static void guard();

    // Whether a modal window now up covers `window`: a window-modal one covers the windows it
    // hangs from, an application-modal one every other window. Pop-ups and the sheet's own
    // windows are not covered.
    static bool isCovered(const QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SheetCover(QObject* parent);
    void focusWindowChanged(QWindow* window);
};

} // namespace vantora
