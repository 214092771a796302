#pragma once

#include <QTimer>
#include <QWidget>

namespace vantora {

// An indeterminate progress indicator of the small (16) or mini (12) control size: spokes that
// turn while it is shown.
class Spinner : public QWidget {
    Q_OBJECT

public:
    enum class Size { small, mini };

    explicit Spinner(Size size, QWidget* parent = nullptr);

    Size controlSize() const { return m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Size m_size;
    int m_step = 0;
    QTimer m_timer;
};

} // namespace vantora
