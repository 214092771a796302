#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

class KitLabel;

// The caption above a form field, with an optional short note at the far end of its line.
class FieldLabel : public QWidget {
    Q_OBJECT

public:
    explicit FieldLabel(const QString& text, std::optional<QString> trailing = std::nullopt,
                        QWidget* parent = nullptr);

    QString text() const;
    // A form whose field changes meaning (a kind picked above it) renames its caption.
    void setText(const QString& text);

private:
    KitLabel* m_caption;
};

} // namespace vantora
