#pragma once

#include <QAbstractButton>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A borderless button drawn as its text, optionally after a symbol, in one colour token; dimmed
// while disabled.
class TextLinkButton : public QAbstractButton {
    Q_OBJECT

public:
    TextLinkButton(const QString& title, DynamicColor colour, QWidget* parent = nullptr,
                   int pixelSize = 13);

    void setSymbol(const QString& symbol);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DynamicColor m_colour;
    QString m_symbol;
};

} // namespace vantora
