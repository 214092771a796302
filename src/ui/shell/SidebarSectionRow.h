#pragma once

#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

namespace vantora {

class MotionPreference;
class MiniSpinner;

// One section row of the sidebar: its symbol and title, the selection pill or a hover fill,
// and at the end a spinner while busy or, after the pointer rests on it, its shortcut.
class SidebarSectionRow : public QAbstractButton {
    Q_OBJECT

public:
    // shortcut is the key sequence in portable form ("Ctrl+1"), empty for none.
    SidebarSectionRow(const QString& title, const QString& symbol, const QString& shortcut,
                      QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // While the sidebar slides the selection pill between rows it draws the pill itself.
    void setPillHidden(bool hidden);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The shortcut as shown, in the desktop's own words.
    QString shortcutText() const { return m_shortcutText; }
    // Whether the shortcut is shown now (it fades in and out over a short ease).
    bool showsHint() const;
    // How much of the shortcut shows now, from 0 to 1, while it fades.
    double hintLevel() const;
    // Under reduced motion the hover fill eases in briefly instead of springing.
    void setMotionPreference(const MotionPreference* motion);
    // How much of the hover fill shows now, from 0 to 1, while it comes and goes.
    double hoverLevel() const;

    // How long the pointer rests before the shortcut shows.
    static constexpr int hintDelayMs = 500;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void setHintAllowed(bool allowed);
    void pointerEntered();
    void pointerLeft();

    QString m_symbol;
    QString m_shortcutText;
    bool m_selected = false;
    bool m_busy = false;
    bool m_pillHidden = false;
    bool m_hovering = false;
    bool m_hintAllowed = false;
    // The ring shows only when the keyboard brought the focus.
    bool m_keyboardFocus = false;
    QPointer<MiniSpinner> m_spinner;
    QPointer<const MotionPreference> m_motion;
    QVariantAnimation* m_hoverMotion;
    QVariantAnimation* m_hintMotion;
};

} // namespace vantora
