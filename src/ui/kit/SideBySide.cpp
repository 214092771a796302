#include "ui/kit/SideBySide.h"

#include <algorithm>

#include <QBoxLayout>
#include <QResizeEvent>

#include "ui/kit/Hairline.h"

namespace vantora {

SideBySide::SideBySide(int columns, Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
    , m_box(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    m_box->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < columns; ++index) {
        if (index > 0 && m_look.divider) {
            auto* divider = new Hairline(Qt::Vertical, this);
            m_dividers.append(divider);
            m_box->addWidget(divider, 0);
        }
        auto* pane = new QWidget(this);
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // The panes sit at the top at the height their width needs: an aligned layout inside
        // them would size its content by the width-blind size hint and clip wrapped text.
        const bool lead = index == 0 && m_look.leadCap > 0;
        m_box->addWidget(pane, lead ? 0 : 1, Qt::AlignTop);
        m_panes.append(pane);
        m_columns.append(column);
    }
    // Room a hidden column leaves goes after the ones shown.
    m_box->addStretch();
    arrange();
}

SideBySide::SideBySide(const QList<QWidget*>& views, Look look, QWidget* parent)
    : SideBySide(int(views.size()), look, parent) {
    for (qsizetype index = 0; index < views.size(); ++index) {
        m_columns[index]->addWidget(views[index]);
    }
}

int SideBySide::leadWidthAt(int width, const Look& look) {
    return width >= look.from ? std::min(int(look.leadShare * width), look.leadCap) : width;
}

void SideBySide::setColumnShown(int index, bool shown) {
    if (m_panes[index]->isHidden() == !shown) {
        return;
    }
    m_panes[index]->setVisible(shown);
    arrange();
}

bool SideBySide::isSideBySide() const {
    const auto shown = std::count_if(m_panes.begin(), m_panes.end(),
                                     [](const QWidget* pane) { return !pane->isHidden(); });
    return shown > 1 && width() >= m_look.from;
}

void SideBySide::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void SideBySide::arrange() {
    const bool wide = width() >= m_look.from;
    const bool beside = isSideBySide();
    // The dividers stand between columns shown side by side.
    for (qsizetype index = 0; index < m_dividers.size(); ++index) {
        m_dividers[index]->setVisible(beside && !m_panes[index + 1]->isHidden());
    }
    // A first column alone keeps its side-by-side width in a row of its own: a stacked box
    // would ask its height at the full width and give it too little for the narrower column.
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_box->direction() != direction) {
        m_box->setDirection(direction);
    }
    m_box->setSpacing(beside ? m_look.gap : m_look.stackGap);
    if (m_look.leadCap <= 0) {
        return;
    }
    QWidget* lead = m_panes.first();
    if (wide) {
        lead->setFixedWidth(leadWidthAt(width(), m_look));
    } else {
        lead->setMinimumWidth(0);
        lead->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace vantora
