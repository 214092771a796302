#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace vantora {

// Shows a hidden top-level window a frame and a few turns after it is asked: its drawing buffer
// is made at the window's size first and its memory taken from the system a slice per turn, so
// that the window's first picture does not wait for every fresh page of it in one turn, and the
// window is laid out whole as it is shown, before the window system asks for its picture.
class BufferWarmup : public QObject {
    Q_OBJECT

public:
    // Calls show once the window's buffer is ready, at a later turn even where the window has
    // none to make, and then hands out the layout requests the show posted; never when the
    // window goes first. Nothing else may show the window meanwhile.
    static void thenShow(QWidget* window, std::function<void()> show);

private:
    BufferWarmup(QWidget* window, std::function<void()> show);
    // One piece of the work a turn: the window and its buffer, a slice of it, then the show.
    void step();

    QPointer<QWidget> m_window;
    std::function<void()> m_show;
    QTimer m_next;
    bool m_made = false;
    qsizetype m_touched = 0;
};

} // namespace vantora
