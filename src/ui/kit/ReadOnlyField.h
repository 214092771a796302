#pragma once

#include <QWidget>

namespace vantora {

class KitLabel;

// A value in the shape of a field that can be selected and copied but not edited.
class ReadOnlyField : public QWidget {
    Q_OBJECT

public:
    explicit ReadOnlyField(const QString& text, QWidget* parent = nullptr);

    // The value is shown as written, never as markup.
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitLabel* m_value;
};

} // namespace vantora
