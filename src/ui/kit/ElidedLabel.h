#pragma once

#include <optional>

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
    // The whole text's width in the label's font, measured once until either changes.
    qreal fullWidth() const;
    // The height of the line it shows, both its hint's and its least: one line is measured once
    // for every label that shows it in the same look (LabelHeights).
    int lineHeight() const;

    QString m_fullText;
    mutable std::optional<qreal> m_fullWidth;
    // The width the shown text was last cut for, and what it was cut to.
    std::optional<int> m_cutWidth;
    QString m_cut;
};

} // namespace vantora
