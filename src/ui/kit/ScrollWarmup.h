#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QEvent;
class QWidget;

namespace vantora {

// Scrolls a scroll area's view a pixel and back once, a turn after it is first painted. A
// display server that keeps the window's picture in memory of its own lays that memory out the
// first time the picture is scrolled; done here, the user's first scroll does not wait for it.
// The view looks the same: both scrolls happen before it is shown again.
class ScrollWarmup : public QObject {
    Q_OBJECT

public:
    static void once(QAbstractScrollArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollWarmup(QWidget& view);
    void scroll();

    QPointer<QWidget> m_view;
    bool m_queued = false;
};

} // namespace vantora
