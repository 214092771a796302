#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The caption above a form field, with an optional short note at the far end of its line.
class FieldLabel : public QWidget {
    Q_OBJECT

public:
    explicit FieldLabel(const QString& text, std::optional<QString> trailing = std::nullopt,
                        QWidget* parent = nullptr);
};

} // namespace vantora
