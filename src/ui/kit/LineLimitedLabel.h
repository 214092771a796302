#pragma once

#include "ui/kit/KitLabel.h"

namespace vantora {

// A wrapping plain-text label that shows at most a number of lines at its width, the last one
// cut with an ellipsis when the text runs on; the whole text stays in its tooltip.
class LineLimitedLabel : public KitLabel {
    Q_OBJECT

public:
    LineLimitedLabel(const QString& text, int maxLines, TextStyle style, DynamicColor colour,
                     QWidget* parent = nullptr);

    const QString& fullText() const { return m_fullText; }
    QString wholeText() const override { return m_fullText; }
    void setFullText(const QString& text);
    // The whole text on one line: the label asks for no more, and takes less by wrapping.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as it reads within `maxLines` lines of `width` in the font: whole when it fits,
    // else the lines that fit with the last one ending in "…". A word wider than a line breaks
    // inside itself, with a line break written there.
    static QString fitLines(const QString& text, const QFont& font, int width, int maxLines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    // The whole text's width on one line, measured again only when the text or font changes:
    // the layout asks for the hint on every pass, and a long text is slow to measure.
    int wholeWidth() const;

    QString m_fullText;
    int m_maxLines;
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_wholeWidth = -1;
};

} // namespace vantora
