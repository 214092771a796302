#pragma once

#include <QWidget>

namespace vantora {

// A greyed preview of the Plan's three fields, with a sparkle badge at its corner.
class GhostFields : public QWidget {
    Q_OBJECT

public:
    explicit GhostFields(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
