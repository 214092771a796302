#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A small filled circle that says whether something is connected: one colour when on, another
// when off.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    StatusDot(DynamicColor on, DynamicColor off, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DynamicColor m_onColour;
    DynamicColor m_offColour;
    bool m_on = false;
};

} // namespace vantora
