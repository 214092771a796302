#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

class QPainter;

namespace vantora {

// A symbol at a fixed size in a colour token, hidden from assistive technology.
class OnboardingGlyph : public QWidget {
    Q_OBJECT

public:
    OnboardingGlyph(QString name, int size, DynamicColor colour, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    void setColour(DynamicColor colour);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    int m_size;
    DynamicColor m_colour;
};

} // namespace vantora
