#pragma once

#include <QWidget>

namespace vantora {

// Places gained or lost: a triangle and the number in green or orange, optionally on a tinted
// capsule. Nothing, and no room taken, for no change.
class RankDelta : public QWidget {
    Q_OBJECT

public:
    RankDelta(qint64 change, bool capsule, QWidget* parent = nullptr);

    qint64 change() const { return m_change; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_change;
    bool m_capsule;
};

} // namespace vantora
