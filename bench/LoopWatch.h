#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace vantora::bench {

// Watches the user-interface thread's event loop: a timer that asks to fire every millisecond
// notes the longest stretch between two of its firings (the longest turn the loop spent on
// other work, which is how long input waited at worst), and a filter on the application notes
// when input of a kind reached a widget and when a window last painted. A step is timed from
// the moment its input was sent to the first moment the loop is idle again with the input
// handled and the window repainted.
class LoopWatch : public QObject {
    Q_OBJECT

public:
    explicit LoopWatch(QObject* parent = nullptr);

    // With VANTORA_BENCH_LONG_TURNS set to a number of milliseconds, every longer turn is
    // printed (on stderr) with its end and the window's thread's processor time in it, and each
    // step with its start, to be matched with a profiler's samples (perf record -k mono).
    static std::optional<double> longTurnsTold();

    // Milliseconds since the watch was made.
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // Starts a new stretch of watching: the longest turn is counted from here.
    void resetLongest();
    // The longest turn, in milliseconds, since the last reset.
    double longestTurn() const { return m_longest; }
    // The most processor time the thread used in one turn since the last reset, in
    // milliseconds: a turn much longer than its work waited (on the display server, or for a
    // processor) rather than worked.
    double mostWork() const { return m_mostWork; }

    // The outcome of one step.
    struct Step {
        double ms = 0;       // input sent -> idle after it was handled and painted
        double turn = 0;     // the longest turn meanwhile
        bool handled = false;
        bool painted = false;
        bool timedOut = false;
    };
    // Turns the event loop until input of the kind, sent at `sentAt` (from now()), was handled,
    // the window repainted after it and the loop has nothing left to do; a step whose input
    // repaints nothing ends once the loop has been idle for a while. Gives up after limitMs.
    Step finishStep(double sentAt, QEvent::Type input, double limitMs = 60'000);
    // Turns the event loop for the milliseconds given.
    void spin(double ms);
    // Turns the event loop until the condition holds or the milliseconds pass; whether it held.
    bool spinUntil(const std::function<bool()>& condition, double limitMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One turn of the loop, as the program's own loop turns: widgets discarded meanwhile are
    // deleted, which a loop driven by processEvents alone never does, so a page replaced at
    // the start would live on hidden and keep working.
    static void turn();
    void tick();
    void idle();
    static double threadProcessorMs();

    QElapsedTimer m_clock;
    QTimer m_ticker;
    double m_lastTick = 0;
    double m_lastTickProcessorMs = 0;
    double m_longest = 0;
    double m_mostWork = 0;
    // The step under way: the input awaited and what has been seen of it.
    QEvent::Type m_awaited = QEvent::None;
    double m_handledAt = -1;
    double m_paintedAt = -1;
    double m_idleAt = -1;
};

} // namespace vantora::bench
