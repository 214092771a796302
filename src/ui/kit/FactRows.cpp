/*
 * Builds a boxed table of label and value pairs once, in the constructor, and paints the box
 * behind it. The rows are not kept: the child labels hold the texts, and only m_empty is
 * remembered, so that an empty list takes no height and draws nothing.
 */
#include "ui/kit/FactRows.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

FactRows::FactRows(const QList<QPair<QString, QString>>& rows, QWidget* parent)
    : QWidget(parent),
      m_empty(rows.isEmpty()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dividers go between rows only, so three rows get two hairlines.
        if (i > 0) {
            column->addWidget(new Hairline(Qt::Horizontal, this));
        }
        auto* line = new QHBoxLayout;
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        auto* label = new KitLabel(rows[i].first, TextStyle::caption, hueColor(Hue::neutral), this);
        label->setWordWrap(true);
        // The fixed width lines the values up: in a left-to-right layout each starts at 12 + 90 +
        // 12 = 114 pixels.
        label->setFixedWidth(90);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value = new KitLabel(rows[i].second, TextStyle::body, Palette::textPrimary(), this);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The two texts differ in size: the label steps down by the difference of their
        // ascents so that both first lines share a baseline.
        const int drop = QFontMetrics(value->font()).ascent() - QFontMetrics(label->font()).ascent();
        // Ascents of 14 and 11 push the label down by 3; if the label has the taller ascent the
        // margin stays at 0.
        label->setContentsMargins(0, std::max(0, drop), 0, 0);
        line->addWidget(label, 0, Qt::AlignTop);
        line->addWidget(value, 1, Qt::AlignTop);
        column->addLayout(line);
    }
    if (m_empty) {
        setFixedHeight(0);
    }
}

void FactRows::paintEvent(QPaintEvent*) {
    if (m_empty) {
        return;
    }
    QPainter painter(this);
    const QPalette& pal = palette();
    fillRounded(painter, rect(), 10, Palette::well().resolve(pal));
    strokeRoundedInside(painter, rect(), 10, Palette::stroke().resolve(pal), 0.5);
}

} // namespace vantora
