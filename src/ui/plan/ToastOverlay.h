#pragma once

#include <QWidget>

namespace vantora {

class ToastCenter;

// Draws a window's toast at the bottom centre over everything, letting clicks through.
class ToastOverlay : public QWidget {
    Q_OBJECT

public:
    ToastOverlay(ToastCenter* center, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    ToastCenter* m_center;
};

} // namespace vantora
