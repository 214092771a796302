#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

// A small indeterminate activity indicator: a ring of ticks that turns while it is shown.
class MiniSpinner : public QWidget {
    Q_OBJECT

public:
    explicit MiniSpinner(int size = 12, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QVariantAnimation m_turn;
};

} // namespace vantora
