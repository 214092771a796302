#pragma once

#include "ui/kit/KitLabel.h"

namespace vantora {

// The pixel size at which a line of text fits a width: the full size when it fits, else smaller
// in proportion, but never below `minimumScale` of the full size.
int fittingPixelSize(double textWidth, double available, int pixelSize, double minimumScale);

// A one-line figure that shrinks to fit its width, down to a share of its size, and is cut with
// an ellipsis only beyond that.
class FittingLabel : public KitLabel {
    Q_OBJECT

public:
    FittingLabel(const QString& text, TextStyle style, DynamicColor colour, double minimumScale,
                 QWidget* parent = nullptr);

    void setPixelFont(int pixelSize, QFont::Weight weight);
    // A value (a figure, a rating) is never cut: it shrinks to its smallest size and asks for
    // the width that size needs, so the layout gives way around it.
    void setKeptWhole(bool whole);
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString m_fullText;
    int m_pixelSize;
    double m_minimumScale;
    bool m_fitting = false;
    bool m_keptWhole = false;
};

} // namespace vantora
