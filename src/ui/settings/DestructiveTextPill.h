#pragma once

#include <QAbstractButton>

namespace vantora {

// A quiet destructive action: red text in a pale red capsule that dims while pressed. It has
// no hover look, so it never competes with the page's main button.
class DestructiveTextPill : public QAbstractButton {
    Q_OBJECT

public:
    explicit DestructiveTextPill(const QString& title, QWidget* parent = nullptr);

    static double opacity(bool pressed) { return pressed ? 0.7 : 1.0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantora
