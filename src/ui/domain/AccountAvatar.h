#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The round initial of an account: its first letter in white on a blue gradient, or a grey
// disc with a question mark when there is no address.
class AccountAvatar : public QWidget {
    Q_OBJECT

public:
    AccountAvatar(int size, QWidget* parent = nullptr);

    void setEmail(const std::optional<QString>& email);
    QString letter() const { return m_letter; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    QString m_letter;
};

} // namespace vantora
