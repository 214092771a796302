#pragma once

#include <QTimer>
#include <QWidget>

namespace vantora {

// A small indeterminate progress ring: an arc turning in the secondary text colour.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(int size = 12, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    int m_angle = 0;
    QTimer m_timer;
};

} // namespace vantora
