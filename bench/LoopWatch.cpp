/*
 * Times how the event loop responds to input. A 1 ms ticker measures the gaps between its firings,
 * the dispatcher's signal marks when the loop is about to wait, and an application-wide event
 * filter marks input and painting. finishStep arms the filter, turns the loop and compares these
 * marks, all taken from one clock, to decide when a step is over. The application object must
 * exist before a watch is made.
 */
#include "LoopWatch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWindow>

namespace vantora::bench {

namespace {

// A step whose input repaints nothing (a wheel notch at the end of a list) is over once the
// loop has been idle this long after handling it; a repaint that was asked for comes sooner.
constexpr double kQuietMs = 250;

} // namespace

LoopWatch::LoopWatch(QObject* parent) : QObject(parent) {
    m_clock.start();
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    connect(&m_ticker, &QTimer::timeout, this, &LoopWatch::tick);
    m_ticker.start();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &LoopWatch::idle);
    QCoreApplication::instance()->installEventFilter(this);
    resetLongest();
}

std::optional<double> LoopWatch::longTurnsTold() {
    if (!qEnvironmentVariableIsSet("VANTORA_BENCH_LONG_TURNS")) {
        return std::nullopt;
    }
    return qEnvironmentVariable("VANTORA_BENCH_LONG_TURNS").toDouble();
}

void LoopWatch::resetLongest() {
    m_longest = 0;
    m_mostWork = 0;
    // The baselines move too, so the next tick doesn't count time from before the reset.
    m_lastTick = now();
    m_lastTickProcessorMs = threadProcessorMs();
}

double LoopWatch::threadProcessorMs() {
    timespec processor{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &processor);
    return double(processor.tv_sec) * 1e3 + double(processor.tv_nsec) / 1e6;
}

void LoopWatch::tick() {
    const double at = now();
    // A long turn with little processor time in it was spent waiting (on the display server, a
    // lock or a busy processor), not working.
    const double processorMs = threadProcessorMs();
    const double work = processorMs - m_lastTickProcessorMs;
    static const std::optional<double> reportAbove = longTurnsTold();
    if (reportAbove && at - m_lastTick > *reportAbove) {
        timespec end{};
        clock_gettime(CLOCK_MONOTONIC, &end);
        std::fprintf(stderr, "long turn\t%.3f\t%.6f\tworking %.3f\n", at - m_lastTick,
                     double(end.tv_sec) + double(end.tv_nsec) / 1e9, work);
    }
    m_lastTickProcessorMs = processorMs;
    m_longest = std::max(m_longest, at - m_lastTick);
    m_mostWork = std::max(m_mostWork, work);
    m_lastTick = at;
}

void LoopWatch::idle() {
    m_idleAt = now();
}

bool LoopWatch::eventFilter(QObject* watched, QEvent* event) {
    if (m_awaited != QEvent::None) {
        // Only the first matching event to reach a widget counts. The filter runs before delivery,
        // so this marks the start of handling.
        if (event->type() == m_awaited && m_handledAt < 0 && watched->isWidgetType()) {
            m_handledAt = now();
        } else if (m_handledAt >= 0 && (event->type() == QEvent::Paint ||
                                        (event->type() == QEvent::UpdateRequest &&
                                         qobject_cast<QWindow*>(watched)))) {
            m_paintedAt = now();
        }
    }
    return QObject::eventFilter(watched, event);
}

LoopWatch::Step LoopWatch::finishStep(double sentAt, QEvent::Type input, double limitMs) {
    // The input must still be undelivered here, since the filter notes nothing until m_awaited is
    // set.
    m_awaited = input;
    m_handledAt = -1;
    m_paintedAt = -1;
    m_idleAt = -1;
    // The turn counted is the longest since the input was sent.
    const double longestBefore = m_longest;
    const double mostWorkBefore = m_mostWork;
    // Cleared to give the step its own maximum, then merged back below: with 30 ms before and 12
    // ms within, step.turn is 12 and m_longest returns to 30.
    m_longest = 0;
    m_mostWork = 0;
    Step step;
    while (true) {
        turn();
        const double at = now();
        // Idle must follow the latest paint, as each new paint moves m_paintedAt on. Sent at 100,
        // handled at 103, painted at 110 and idle at 112 gives 12 ms.
        if (m_handledAt >= 0 && m_paintedAt >= m_handledAt && m_idleAt > m_paintedAt) {
            step.ms = m_idleAt - sentAt;
            step.painted = true;
            break;
        }
        // The quiet wait is left out of the result: sent at 100 and handled at 103 gives 3 ms,
        // though the loop runs on past 353.
        if (m_handledAt >= 0 && m_paintedAt < 0 && m_idleAt > m_handledAt &&
            at - m_handledAt > kQuietMs) {
            step.ms = m_handledAt - sentAt;
            break;
        }
        // Checked last and only between turns, so a step that completes in an overlong turn still
        // counts as finished.
        if (at - sentAt > limitMs) {
            step.ms = at - sentAt;
            step.timedOut = true;
            break;
        }
    }
    step.handled = m_handledAt >= 0;
    step.turn = m_longest;
    m_longest = std::max(m_longest, longestBefore);
    m_mostWork = std::max(m_mostWork, mostWorkBefore);
    m_awaited = QEvent::None;
    return step;
}

void LoopWatch::turn() {
    // This blocks until an event arrives; the ticker keeps waking it, so callers get to check
    // their time limits.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LoopWatch::spin(double ms) {
    spinUntil([] { return false; }, ms);
}

bool LoopWatch::spinUntil(const std::function<bool()>& condition, double limitMs) {
    const double until = now() + limitMs;
    while (!condition()) {
        // The condition is tested before the deadline, so one that comes true during the last turn
        // still returns true.
        if (now() >= until) {
            return false;
        }
        turn();
    }
    return true;
}

} // namespace vantora::bench
