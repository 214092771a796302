#pragma once

class QWidget;

namespace vantora {

// Whether a screen shows its content whole: a part that stands in for content still being read
// or counted (a spinner in a run's place, a page waiting for its figures) says that it waits,
// and a screen is whole once none of its shown parts waits. A start is timed to the first
// picture of the screen whole.
class ShownWhole {
public:
    static void setWaiting(QWidget& part, bool waiting);
    // Whether no part of the screen shown on screen, or about to be shown at the next turn, waits.
    static bool of(const QWidget& screen);
};

} // namespace vantora
