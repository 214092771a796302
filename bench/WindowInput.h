#pragma once

#include <QPoint>
#include <QPointer>
#include <QWindow>

namespace vantora::bench {

// Sends a user's input to a window. On an X server it goes through the server itself (the XTest
// extension, on a connection of its own), so the program receives it as it receives a real
// user's; elsewhere (the offscreen platform) the same input reaches the window in the next turn
// as the platform would deliver it: the mouse through Qt's own entry for the platform's input,
// the wheel as a spontaneous event, keys posted. Points are in the window's own coordinates.
class WindowInput {
public:
    explicit WindowInput(QWindow* window);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Whether input goes through the X server.
    bool throughServer() const { return m_display != nullptr; }
    // Why input cannot go through the server, when it cannot.
    const QString& why() const { return m_why; }

    // One notch of the wheel; down scrolls towards the end.
    void wheel(QPoint at, bool down);
    void click(QPoint at);
    // Presses at one point, moves to the other and lets go there.
    void drag(QPoint from, QPoint to);
    // One key press and release of a printable character.
    void type(QChar character);

private:
    void move(QPoint at);
    void button(int number, bool press, QPoint at);
    // A mouse event of the type and button, without an X server.
    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at);
    void post(QEvent* event);
    QPoint global(QPoint at) const;

    QPointer<QWindow> m_window;
    void* m_display = nullptr;
    QString m_why;
    QPoint m_mouse;
    Qt::MouseButtons m_buttons;
};

} // namespace vantora::bench
