#pragma once

#include <functional>

#include <QObject>

class QLayout;
class QWidget;

namespace vantora {

// Runs a page's refresh once, at the next turn of the event loop, however often it is asked
// for in between, so a burst of store changes redraws the page once.
class CoalescedRefresh : public QObject {
    Q_OBJECT

public:
    CoalescedRefresh(std::function<void()> refresh, QObject* parent);

    void request();

private:
    std::function<void()> m_refresh;
    bool m_queued = false;
};

// Puts `next` in the layout in place of `current`. The old content is deleted later, since it
// may be the sender of the click that led here.
void swapContent(QLayout& layout, QWidget*& current, QWidget* next);

} // namespace vantora
