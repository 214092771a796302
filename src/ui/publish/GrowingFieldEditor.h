#pragma once

#include "ui/kit/MultiLineEditor.h"

namespace vantora {

// The editor of one listing field: one paragraph that wraps and grows from one
// line to three before it scrolls. A listing field holds no line break, so Return is left to
// the sheet and pasted line breaks become spaces.
class GrowingFieldEditor : public MultiLineEditor {
    Q_OBJECT

public:
    static constexpr int maxLines = 3;

    explicit GrowingFieldEditor(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Shows the caller's text; an equal text leaves the cursor where it is.
    void setText(const QString& text);
    // The lines shown now, from one to three.
    int shownLines() const { return m_shownLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user changed the text.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitLines();

    bool m_settingText = false;
    int m_shownLines = 1;
};

} // namespace vantora
