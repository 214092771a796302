#pragma once

#include <QObject>

class QWidget;

namespace vantora {

// Tells once, at the turn after a window first reaches the screen, so that work the first
// picture does not show waits until the user has one; or, asked so, after the first picture of
// the window's screen whole (none of its parts standing in for content still read or counted),
// so that work the screen does not show leaves the processor to what it does show. A window
// that is not drawn (started hidden or minimised) is told a moment after this was made all the
// same, and one whose screen stays unfinished within the same patience. It deletes itself once
// it has told.
class AfterFirstPaint : public QObject {
    Q_OBJECT

public:
    enum class Until { firstPaint, screenWhole };
    explicit AfterFirstPaint(QWidget* window, Until until = Until::firstPaint);

signals:
    // The window's first picture is on screen, or it was not drawn in time.
    void firstPaintPassed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    void run();

    void queueRun();

    QWidget* m_window;
    Until m_until;
    bool m_painted = false;
    bool m_told = false;
    bool m_queued = false;
    int m_polls = 0;
};

} // namespace vantora
