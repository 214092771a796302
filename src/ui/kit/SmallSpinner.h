#pragma once

#include <QTimer>
#include <QWidget>

namespace vantora {

// A small turning arc that says work is under way; it turns only while shown.
class SmallSpinner : public QWidget {
    Q_OBJECT

public:
    explicit SmallSpinner(int size = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace vantora
