#pragma once

#include <QAbstractButton>

class QHBoxLayout;

namespace vantora {

// One row of a switcher's list: a checkmark column, an icon, a name and an optional accessory,
// on a rounded fill while it is the highlighted row. Hovering asks to be highlighted.
class SwitcherRow : public QAbstractButton {
    Q_OBJECT

public:
    // The row owns the icon and the accessory; either may be null.
    SwitcherRow(QWidget* icon, const QString& name, bool current, QWidget* accessory,
                QWidget* parent = nullptr);

    bool isCurrent() const { return m_current; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QSize sizeHint() const override;

signals:
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QWidget* m_nameSlot;
    bool m_current;
    bool m_highlighted = false;
};

} // namespace vantora
