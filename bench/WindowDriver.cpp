/*
 * Drives a window with input one step at a time and prints tab-separated lines telling what each
 * step took. The wheel, jump and click methods turn a place in a widget into window coordinates
 * and hand step a closure that sends the input; step notes the time, sends, lets the watch wait
 * for the end and prints the result. The steps share the numbers given to labels, the slowest turn
 * so far and a stalled flag, which a timed-out step sets and the scrolling loop checks before each
 * round.
 */
#include "WindowDriver.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "LoopWatch.h"
#include "WindowInput.h"

namespace vantora::bench {

void printNote(const QString& text) {
    std::printf("note\t%s\n", qPrintable(text));
    std::fflush(stdout);
}

void printFigure(const QString& label, double value) {
    std::printf("figure\t%s\t%.3f\n", qPrintable(label), value);
    std::fflush(stdout);
}

void openAndWatchFirstSeconds(QWidget& window, LoopWatch& watch) {
    window.resize(1400, 900);
    window.move(0, 0);
    // Cleared before the window is shown, so that earlier turns do not count towards the longest
    // one.
    watch.resetLongest();
    window.show();
    watch.spin(2000);
    printFigure(QStringLiteral("01 first 2 s after opening, longest turn, ms"), watch.longestTurn());
    printFigure(QStringLiteral("01 first 2 s after opening, most work in a turn, ms"), watch.mostWork());
}

void WindowDriver::step(const QString& label, const std::function<void()>& send,
                        QEvent::Type input, const QString& also) {
    // Taken before sending, so that work done inside send itself falls within the step.
    const double sentAt = m_watch.now();
    // With long turns asked for, each step tells when it began in the same clock, so that a
    // profile's samples of one key can be picked out.
    static const bool told = LoopWatch::longTurnsTold().has_value();
    if (told) {
        timespec begun{};
        clock_gettime(CLOCK_MONOTONIC, &begun);
        std::fprintf(stderr, "step begun\t%s\t%.6f\n", qPrintable(label),
                     double(begun.tv_sec) + double(begun.tv_nsec) / 1e9);
    }
    send();
    const LoopWatch::Step done = m_watch.finishStep(sentAt, input, kStepLimitMs);
    // One measurement is printed under both labels; an empty second label is skipped.
    for (const QString& each : {label, also}) {
        if (each.isEmpty()) {
            continue;
        }
        if (!m_order.contains(each)) {
            // A label keeps the number of its first use: the first gets 10, the next 11, whatever
            // order later steps come in.
            m_order.insert(each, int(m_order.size()) + 10);
        }
        std::printf("step\t%02d %s\t%.3f\n", m_order.value(each), qPrintable(each), done.ms);
    }
    std::fflush(stdout);
    m_slowestTurn = std::max(m_slowestTurn, done.turn);
    if (done.timedOut) {
        printNote(QStringLiteral("a step (%1) was not done after %2 s").arg(label).arg(kStepLimitMs / 1000));
        m_stalled = true;
    } else if (!done.handled) {
        printNote(QStringLiteral("input of a step (%1) never reached a widget").arg(label));
    }
}

void WindowDriver::wheel(const QString& label, QWidget* over, bool down, const QString& also) {
    const QPoint at = inWindow(over, over->rect().center());
    step(label, [&] { m_input.wheel(at, down); }, QEvent::Wheel, also);
}

void WindowDriver::jump(const QString& label, QScrollBar* bar, double fraction, const QString& also) {
    QStyleOptionSlider option;
    // The slider fields are copied by hand because QScrollBar's own initStyleOption is protected.
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    // Only heights count, so the bar must be vertical. With a groove of 800 and a handle of 100
    // the travel is 700, and a fraction of 1.0 puts the handle's centre at 750, its lower edge at
    // the groove's end.
    const int travel = groove.height() - handle.height();
    const QPoint to(handle.center().x(), groove.top() + handle.height() / 2 + int(fraction * travel));
    const QPoint from = inWindow(bar, handle.center());
    const QPoint target = inWindow(bar, to);
    step(label, [&] { m_input.drag(from, target); }, QEvent::MouseButtonRelease, also);
}

void WindowDriver::click(const QString& label, QWidget* widget, QPoint local) {
    const QPoint at = inWindow(widget, local);
    step(label, [&] { m_input.click(at); }, QEvent::MouseButtonRelease);
}

void WindowDriver::scrollWhileArriving(double seconds, const std::function<bool()>& arrived) {
    if (!largestShown<QAbstractScrollArea>(m_window)) {
        printNote(QStringLiteral("nothing scrolled on the page"));
        return;
    }
    double until = m_watch.now() + seconds * 1000;
    bool came = false;
    int round = 0;
    while (m_watch.now() < until && !m_stalled) {
        if (!came && arrived && arrived()) {
            came = true;
            // Arrival can only shorten the run: with 30 s asked for, data at 5 s ends it near 7 s,
            // data at 29 s still near 30 s.
            until = std::min(until, m_watch.now() + 2000);
        }
        for (int notch = 0; notch < 10; ++notch) {
            // Looked up again for each notch, as handling the last one may have changed which area
            // is shown.
            if (QAbstractScrollArea* area = largestShown<QAbstractScrollArea>(m_window)) {
                wheel(QStringLiteral("wheel notch"), area->viewport(), round % 2 == 0);
            }
        }
        QAbstractScrollArea* area = largestShown<QAbstractScrollArea>(m_window);
        // A maximum of zero leaves nothing to drag; otherwise even rounds go to the end and odd
        // ones to the top.
        if (area && area->verticalScrollBar()->maximum() > 0) {
            jump(QStringLiteral("scroll-bar jump"), area->verticalScrollBar(), round % 2 == 0 ? 1.0 : 0.0);
        }
        ++round;
    }
}

} // namespace vantora::bench
