#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QWidget>

class QScrollBar;

namespace vantora::bench {

class LoopWatch;
class WindowInput;

// What a case's process tells the benchmark: a remark, and a figure by its label.
void printNote(const QString& text);
void printFigure(const QString& label, double value);

// Opens the window at the benchmark's size and place and prints the longest turn of the first
// two seconds after, the window untouched.
void openAndWatchFirstSeconds(QWidget& window, LoopWatch& watch);

// The largest shown scroll area of the window whose class is the one asked.
template <typename Area>
Area* largestShown(QWidget* window) {
    Area* found = nullptr;
    for (Area* area : window->findChildren<Area*>()) {
        if (area->isVisible() && (!found || area->width() * area->height() >
                                                found->width() * found->height())) {
            found = area;
        }
    }
    return found;
}

// Drives a window by a user's input and prints each step as it ends, so that a run that crashes
// still gives what it measured before.
class WindowDriver {
public:
    WindowDriver(LoopWatch& watch, WindowInput& input, QWidget* window)
        : m_watch(watch), m_input(input), m_window(window) {}

    QPoint inWindow(QWidget* widget, QPoint local) const { return widget->mapTo(m_window, local); }

    // Sends the input and times it to the loop idle again; each label is numbered by its first
    // use, so that the figures print in the order measured.
    void step(const QString& label, const std::function<void()>& send, QEvent::Type input,
              const QString& also = QString());
    void wheel(const QString& label, QWidget* over, bool down, const QString& also = QString());
    // Drags the bar's handle to the fraction of its way (0 top, 1 bottom).
    void jump(const QString& label, QScrollBar* bar, double fraction, const QString& also = QString());
    void click(const QString& label, QWidget* widget, QPoint local);

    // Scrolls the window's largest scrolled part to and fro for the seconds given, while what
    // the page waits for arrives; once `arrived` says all came, the drive goes on two seconds
    // more, for the page to show it, and ends. The part is looked for again before each input,
    // since a page may replace it as results arrive.
    void scrollWhileArriving(double seconds, const std::function<bool()>& arrived = {});

    double slowestTurn() const { return m_slowestTurn; }
    // Counts a turn another driver of the same run saw among this one's.
    void noteTurn(double turn) { m_slowestTurn = std::max(m_slowestTurn, turn); }
    bool stalled() const { return m_stalled; }

    static constexpr double kStepLimitMs = 60'000;

private:
    LoopWatch& m_watch;
    WindowInput& m_input;
    QWidget* m_window;
    // One numbering for every driver of the run, so that two drivers' labels never share a place.
    static inline QHash<QString, int> m_order;
    double m_slowestTurn = 0;
    bool m_stalled = false;
};

} // namespace vantora::bench
