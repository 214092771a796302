#pragma once

#include <QAbstractButton>
#include <QPointer>

class QHBoxLayout;

namespace vantora {

// The face of the sidebar's switchers: an icon, a name cut to one line, an optional accessory
// and an up-down chevron on a small raised card, the whole card clickable.
class SwitcherButton : public QAbstractButton {
    Q_OBJECT

public:
    // The button owns the icon.
    explicit SwitcherButton(QWidget* icon, QWidget* parent = nullptr);

    // The name shown, verbatim; a placeholder is a prompt drawn smaller and quieter.
    void setName(const QString& name, bool isPlaceholder);
    QString name() const { return text(); }
    bool isPlaceholder() const { return m_placeholder; }
    // Replaces the accessory between the name and the chevron; none removes it.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QWidget* m_nameSlot;
    QPointer<QWidget> m_trailing;
    bool m_placeholder = false;
    // The ring shows only when the keyboard brought the focus.
    bool m_keyboardFocus = false;
};

} // namespace vantora
