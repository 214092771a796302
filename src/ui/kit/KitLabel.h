#pragma once

#include <memory>

#include <QLabel>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/FontKeyMemo.h"
#include "ui/kit/LabelHeights.h"
#include "ui/kit/TextStyle.h"

class QPainter;

namespace vantora {

// A plain-text label in one of the type-scale styles and a colour token. Its colour follows the
// light or dark palette it is shown in; what it shows is never read as markup.
class KitLabel : public QLabel {
    Q_OBJECT

public:
    KitLabel(const QString& text, TextStyle style, DynamicColor colour, QWidget* parent = nullptr);

    void setColour(DynamicColor colour);
    DynamicColor colour() const { return m_colour; }
    // Overrides the style's font (for the few texts outside the type scale).
    void setPixelFont(int pixelSize, QFont::Weight weight);
    // Read by assistive technology as a heading (a title of what follows), named by its whole
    // text; any kind of kit label can be one, whatever else it does.
    void setHeading(bool heading);
    bool isHeading() const { return m_heading; }
    // The text the label stands for, of which it may show only a part.
    virtual QString wholeText() const { return text(); }
    // Draws its plain text from a picture kept by everything its look depends on and shared by
    // the labels that look the same: a grid of cards scrolled repaints dozens of lines, and
    // laying out and drawing each line's glyphs again took most of a card's paint.
    void setKeepsPicture(bool keeps) { m_keepsPicture = keeps; }

    // Measured once for each text, look and width (LabelHeights) and shared with the labels
    // that show the same text the same way.
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColour();
    // Draws the text as QLabel draws plain text without a frame, buddy or selection.
    void drawPlainText(QPainter& painter) const;

    DynamicColor m_colour;
    bool m_heading = false;
    bool m_keepsPicture = false;
    // What the label last drew without a picture kept: a look drawn once, as a window's first
    // picture draws each line, costs no picture; one drawn again is kept.
    size_t m_drawnOnce = 0;
    // The key of the label's font, made again only when the font changes.
    FontKeyMemo m_fontKey;
    // The look and text the label's heights were last asked in, and their heights shared with
    // every label that shows the same text the same way.
    mutable LabelHeights::Look m_look;
    mutable QString m_lookText;
    mutable std::shared_ptr<LabelHeights::Widths> m_heights;
};

} // namespace vantora
