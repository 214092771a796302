#pragma once

#include <QObject>

class QWidget;

namespace vantora {

// Tells once, at the turn after a window first reaches the screen, so that work the first
// picture does not show waits until the user has one. A window that is not drawn (started
// hidden or minimised) is told a moment after this was made all the same. It deletes itself
// once it has told.
class AfterFirstPaint : public QObject {
    Q_OBJECT

public:
    explicit AfterFirstPaint(QWidget* window);

signals:
    // The window's first picture is on screen, or it was not drawn in time.
    void firstPaintPassed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    void run();

    QWidget* m_window;
    bool m_told = false;
    bool m_queued = false;
    int m_polls = 0;
};

} // namespace vantora
