#pragma once

#include <QAbstractButton>

namespace vantora {

// The last row of a switcher's list: a plus lined up with the rows' icons, its title and an
// optional shortcut, with a hover fill of its own.
class SwitcherAddRow : public QAbstractButton {
    Q_OBJECT

public:
    // shortcut is in portable form ("Ctrl+N"), empty for none.
    SwitcherAddRow(const QString& title, const QString& shortcut, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_shortcutText;
    bool m_hovering = false;
};

} // namespace vantora
