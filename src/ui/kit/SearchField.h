#pragma once

#include <QLineEdit>

namespace vantora {

// The search field that filters a list: a fixed width, a prompt while empty, and every edit
// reported at once (each keystroke, paste, deletion and clear) through edited(). Focused, it
// shows the halo of a focused input box round its box, in room it keeps round it for that.
class SearchField : public QLineEdit {
    Q_OBJECT

public:
    // The room round the box for the halo, on each side.
    static constexpr int haloRoom = 3;

    // `width` is the field's, the halo's room included.
    SearchField(const QString& prompt, int width, QWidget* parent = nullptr);

    // Shows the caller's text; a text equal to the field's is left alone, so the cursor and
    // selection stay where the user put them.
    void setBoundText(const QString& text);
    void setPrompt(const QString& prompt);

signals:
    void edited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyIcon();

    bool m_settingText = false;
    QAction* m_icon = nullptr;
};

} // namespace vantora
