#pragma once

#include <QWidget>

namespace vantora {

// A value in the shape of a field that can be selected and copied but not edited.
class ReadOnlyField : public QWidget {
    Q_OBJECT

public:
    explicit ReadOnlyField(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
