#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vantora {

// A place in a layout whose one widget is swapped as the state it shows changes. The widget
// it replaces is hidden at once and deleted on the next event-loop turn, so a handler of that
// widget's own signal may swap it safely.
class ContentSlot : public QWidget {
    Q_OBJECT

public:
    explicit ContentSlot(QWidget* parent = nullptr);

    // Takes ownership; nullptr leaves the slot empty.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
};

} // namespace vantora
