#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

class KitLabel;

// An error sentence after a warning symbol in the danger colour; takes no room while there is
// none. The sentence is shown as plain text, whatever it holds.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    explicit ErrorLine(QWidget* parent = nullptr);

    void setText(const std::optional<QString>& text);
    QString text() const;

private:
    KitLabel* m_text;
};

} // namespace vantora
