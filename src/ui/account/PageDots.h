#pragma once

#include <QWidget>

namespace vantora {

// One capsule per step: the current one wide in the accent, finished ones faded, later ones
// grey.
class PageDots : public QWidget {
    Q_OBJECT

public:
    PageDots(int count, QWidget* parent = nullptr);

    void setCurrent(int current);
    int current() const { return m_current; }
    // "Step 3 of 6".
    static QString label(int current, int count);
    // The width of the dot at the index.
    static int dotWidth(int index, int current);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_current = 0;
};

} // namespace vantora
