#pragma once

#include <QPlainTextEdit>

namespace vantora {

// A box of several lines of plain text that the keyboard leaves as it leaves any other field:
// Tab and Shift+Tab move focus on, with or without Ctrl, and never type a tab into the text.
class MultiLineEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineEditor(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantora
