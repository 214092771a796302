#pragma once

#include <QWidget>

namespace vantora {

// The Watch mark: a rounded square in the accent wash with an eye on it, at any size.
class WatchTile : public QWidget {
    Q_OBJECT

public:
    explicit WatchTile(double size, QWidget* parent = nullptr);

    static double cornerRadius(double size) { return 0.224 * size; }
    static double symbolSize(double size) { return 0.4 * size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};

} // namespace vantora
