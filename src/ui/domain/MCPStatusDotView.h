#pragma once

#include <QWidget>

namespace vantora {

// The assistant connection dot: a 6-point circle, green while connected and grey otherwise,
// named for assistive technologies by its state.
class MCPStatusDotView : public QWidget {
    Q_OBJECT

public:
    explicit MCPStatusDotView(bool connected = false, QWidget* parent = nullptr);

    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_connected = false;
};

} // namespace vantora
