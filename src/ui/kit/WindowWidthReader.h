#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vantora {

// Reports the width of the window a widget sits in: once when it enters a window and after
// every resize of that window, always from the event loop. Moving the widget to another window
// stops the reports of the first; leaving every window stops them altogether.
class WindowWidthReader : public QObject {
    Q_OBJECT

public:
    explicit WindowWidthReader(QWidget* host);

signals:
    void widthChanged(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void report();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_window;
};

// Pins the width of the toolbar item that holds an anchor widget. An anchor outside any
// toolbar changes nothing; setting a new width updates the same item.
class ToolbarItemWidth : public QObject {
    Q_OBJECT

public:
    explicit ToolbarItemWidth(QWidget* anchor);

    void setWidth(int width);
    // The toolbar item's widget the width is pinned on, if any; found on the next event-loop
    // turn after the anchor moves.
    QWidget* pinnedItem() const { return m_item; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_item;
    int m_desired = 0;
};

} // namespace vantora
