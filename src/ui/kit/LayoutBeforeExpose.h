#pragma once

#include <QObject>

class QWidget;
class QWindow;

namespace vantora {

// Lays out what waits to be laid out in the window before the window paints what the window
// system asks it to show. Qt hands a posted layout request one level of widgets a turn, and the
// window system's request to paint can come between two levels: the page was then painted half
// laid out, laid out, and painted again in the same turn. It lives as long as the window, which
// is its parent.
class LayoutBeforeExpose : public QObject {
    Q_OBJECT

public:
    explicit LayoutBeforeExpose(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutWaiting();

    QWidget* m_window;
    QWindow* m_watched = nullptr;
    // Layout requests delivered in the pass under way, while the window lays out.
    int m_delivered = 0;
    bool m_layingOut = false;
};

} // namespace vantora
