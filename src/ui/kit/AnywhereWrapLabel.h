#pragma once

#include <QList>

#include "ui/kit/KitLabel.h"

class QTextLayout;

namespace vantora {

// Plain text that wraps between words and, where one word is wider than a line (a long file
// path), inside that word, so the text never asks for more width than it is given. A line break
// in the text starts a new line.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    // How many characters each line holds at this width, for a label that chooses its own
    // breaks (a line break in the text ends its line); empty lets the lines break between words
    // and, where one word is wider than a line, inside it.
    virtual QList<int> lineLengths(int width) const;

private:
    // Lays the text out in lines of the width; returns the height taken.
    int layOut(QTextLayout& layout, int width) const;
};

} // namespace vantora
