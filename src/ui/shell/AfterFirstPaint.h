#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace vantora {

// Calls a function once, at the turn after a window first reaches the screen, so that work the
// first picture does not show waits until the user has one. A window that is not drawn (started
// hidden or minimised) gets the call a moment after it was made all the same.
class AfterFirstPaint : public QObject {
    Q_OBJECT

public:
    AfterFirstPaint(QWidget* window, std::function<void()> call);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    void run();

    QWidget* m_window;
    std::function<void()> m_call;
    bool m_queued = false;
    int m_polls = 0;
};

} // namespace vantora
