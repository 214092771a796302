#pragma once

#include <QLabel>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/TextStyle.h"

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

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();

    DynamicColor m_colour;
    bool m_heading = false;
};

} // namespace vantora
