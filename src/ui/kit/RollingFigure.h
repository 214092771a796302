#pragma once

#include "ui/kit/FittingLabel.h"

class QPainter;
class QVariantAnimation;

namespace vantora {

// Paints a text rolling into `box` with the painter's font and pen: at `progress` 0 the old
// text stands in place, at 1 the new one, and between them the old leaves upwards, fading, as
// the new comes in from below.
void paintRollingText(QPainter& painter, const QRectF& box, Qt::Alignment align,
                      const QString& previous, const QString& current, double progress);

// A one-line figure whose digits roll to a new value: the old text leaves upwards as the new one
// comes in from below. Under reduced motion, or off screen, the new text simply takes the old
// one's place.
class RollingFigure : public FittingLabel {
    Q_OBJECT

public:
    RollingFigure(const QString& text, TextStyle style, DynamicColor colour, double minimumScale,
                  QWidget* parent = nullptr);

    void roll(const QString& text, bool reduceMotion);
    bool rolling() const;
    QVariantAnimation* animation() const { return m_roll; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_previousText;
    double m_progress = 1;
    QVariantAnimation* m_roll;
};

} // namespace vantora
