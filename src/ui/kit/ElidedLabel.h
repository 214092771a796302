#pragma once

#include "ui/kit/KitLabel.h"

namespace vantora {

// One line of outside text, cut with an ellipsis at the width it is given; its tooltip keeps
// the whole text.
class ElidedLabel : public KitLabel {
    Q_OBJECT

public:
    ElidedLabel(TextStyle style, DynamicColor colour, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace vantora
