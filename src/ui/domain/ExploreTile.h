#pragma once

#include <QWidget>

namespace vantora {

// The square tile with a magnifying glass that stands for exploring; decorative.
class ExploreTile : public QWidget {
    Q_OBJECT

public:
    explicit ExploreTile(double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};

} // namespace vantora
