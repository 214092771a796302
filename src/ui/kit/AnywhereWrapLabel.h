#pragma once

#include <QList>

#include "ui/kit/KitLabel.h"

class QTextLayout;

namespace vantora {

// Plain text that wraps between words and, where one word is wider than a line (a long file
// path), inside that word, so the text never asks for more width than it is given. A line break
// in the text starts a new line. A selectable one lets the mouse select its text and copies what
// is selected as it reads, without the breaks its width adds.
class AnywhereWrapLabel : public KitLabel {
    Q_OBJECT

public:
    AnywhereWrapLabel(const QString& text, TextStyle style, DynamicColor colour,
                      QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as its lines break at this width.
    QStringList linesAt(int width) const;
    void setSelectable(bool selectable);
    QString selectedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // How many characters each line holds at this width, for a label that chooses its own
    // breaks (a line break in the text ends its line); empty lets the lines break between words
    // and, where one word is wider than a line, inside it.
    virtual QList<int> lineLengths(int width) const;

private:
    // Lays the text out in lines of the width; returns the height taken.
    int layOut(QTextLayout& layout, int width) const;
    // Where lines of this height start, by the label's vertical alignment.
    int textTop(int textHeight) const;
    // The place in the text nearest a point of the widget.
    int positionAt(const QPoint& point) const;
    void copySelection() const;

    bool m_selectable = false;
    int m_anchor = 0;
    int m_position = 0;
};

} // namespace vantora
