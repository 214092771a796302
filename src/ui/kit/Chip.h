#pragma once

#include <QWidget>

#include "ui/kit/ChipLook.h"

namespace vantora {

// A small capsule label at its ideal size: never truncated, wrapped or stretched.
class Chip : public QWidget {
    Q_OBJECT

public:
    explicit Chip(ChipLook look, QWidget* parent = nullptr);

    const ChipLook& look() const { return m_look; }
    // Shows another look in place, so a row of chips can follow its words without being made
    // again.
    void setLook(ChipLook look);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    ChipLook m_look;
};

} // namespace vantora
