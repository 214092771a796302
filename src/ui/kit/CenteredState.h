#pragma once

#include <QScrollArea>

namespace vantora {

// Centres an empty or waiting state in the page area, 40 pixels in from every side, on the
// window's canvas; it scrolls only when the state is taller than the area.
class CenteredState : public QScrollArea {
    Q_OBJECT

public:
    explicit CenteredState(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintCanvas();

    QWidget* m_content;
};

} // namespace vantora
