#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

class KitLabel;

// The header row of a Plan card: its title, an optional info button, and a trailing view.
class CardHeader : public QWidget {
    Q_OBJECT

public:
    CardHeader(const QString& title, std::optional<QString> info, QWidget* trailing = nullptr,
               QWidget* parent = nullptr);

    KitLabel* titleLabel() const { return m_title; }

private:
    KitLabel* m_title;
};

} // namespace vantora
