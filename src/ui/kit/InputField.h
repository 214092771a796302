#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace vantora {

// The standard text input: a raised rounded box with an optional symbol, one line or two to
// four growing lines, and an accent border while it has focus.
class InputField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString symbol;
        bool multiline = false;
        bool monospaced = false;
        bool autofocus = false;
    };

    InputField(const QString& placeholder, Options options, QWidget* parent = nullptr);

    QString text() const;
    // Shows the caller's text; an equal text leaves the cursor alone.
    void setText(const QString& text);
    // The grey text shown while the field is empty.
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const;
    bool editorHasFocus() const { return m_focused; }
    QWidget* editor() const;

signals:
    void edited(const QString& text);
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitLines();

    Options m_options;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    bool m_focused = false;
    bool m_focusedOnce = false;
};

} // namespace vantora
