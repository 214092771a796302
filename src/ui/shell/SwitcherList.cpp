/*
 * Stacks rows in a popup and turns mouse and key input into signals that carry a row's id. It acts
 * on none of them itself: whoever built the list handles choosing, removing and menus, and closes
 * it. Hovering and the arrow keys set the same highlight, so the latest of the two decides which
 * row the keys act on. Rows go in first, then the footer, then popUpBelow.
 */
#include "ui/shell/SwitcherList.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/kit/Hairline.h"
#include "ui/kit/Palette.h"
#include "ui/shell/SwitcherRow.h"
#include "ui/shell/SwitcherRules.h"

namespace vantora {

SwitcherList::SwitcherList(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_layout(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setFixedWidth(260);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(0);
    // Ties the popup's size to the layout's hint, so it grows as rows are added.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SwitcherList::addRow(const QString& id, SwitcherRow* row) {
    row->setParent(this);
    // The list's 260 less the 6 of margin on either side.
    row->setFixedWidth(248);
    m_layout->addWidget(row);
    // The order of adding is both the order shown and the order the arrows walk.
    m_rows.append({id, row});
    // Only sets the highlight; nothing clears it when the pointer leaves, so the keys go on from
    // the row last hovered.
    connect(row, &SwitcherRow::hovered, this, [this, id] { setHighlighted(id); });
    connect(row, &SwitcherRow::clicked, this, [this, id] { emit chosen(id); });
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row, &QWidget::customContextMenuRequested, this,
            [this, id, row](const QPoint& at) { emit menuRequested(id, row->mapToGlobal(at)); });
}

void SwitcherList::addFooter(QWidget* footer) {
    // Looks at the rows added so far, so a footer added before them would get no hairline.
    if (!m_rows.isEmpty()) {
        auto* hairline = new Hairline(Qt::Horizontal, this);
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(6, 4, 6, 4);
        holderLayout->addWidget(hairline);
        m_layout->addWidget(holder);
    }
    footer->setParent(this);
    footer->setFixedWidth(248);
    m_layout->addWidget(footer);
}

void SwitcherList::setHighlighted(const std::optional<QString>& id) {
    m_highlighted = id;
    for (const auto& [rowId, row] : m_rows) {
        row->setHighlighted(id && rowId == *id);
    }
}

// Gives -1 without a highlight and also when the highlighted id names no row. A result of 0 or
// more therefore means m_highlighted has a value, which keyPressEvent relies on.
int SwitcherList::highlightedIndex() const {
    for (int index = 0; index < m_rows.size(); ++index) {
        if (m_highlighted && m_rows[index].first == *m_highlighted) {
            return index;
        }
    }
    return -1;
}

void SwitcherList::popUpBelow(QWidget* anchor) {
    // The width has to be settled before it is used below to keep the list on the screen.
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the list within the screen's sides: with room from 0 to 1919 and a width of 260, x
        // is at most 1659. The inner max covers a screen narrower than the list, as std::clamp
        // needs its lower bound not to exceed the upper.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
    setFocus(Qt::PopupFocusReason);
}

void SwitcherList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // Without rows there is no index, so m_rows isn't read.
        if (const auto index = SwitcherRules::movedHighlight(highlightedIndex(),
                                                             static_cast<int>(m_rows.size()), step)) {
            setHighlighted(m_rows[*index].first);
        }
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (highlightedIndex() >= 0) {
            emit chosen(*m_highlighted);
        }
        event->accept();
        return;
    case Qt::Key_Menu:
        // The keyboard's way to a row's menu, under the highlighted row.
        if (const int index = highlightedIndex(); index >= 0) {
            SwitcherRow* row = m_rows[index].second;
            emit menuRequested(*m_highlighted, row->mapToGlobal(QPoint(24, row->height())));
        }
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Without a highlighted row the key goes on to the base class.
        if (highlightedIndex() >= 0) {
            emit removeRequested(*m_highlighted);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // The base class closes a popup on the cancel key, usually Escape, so keys not handled here
    // must reach it.
    QFrame::keyPressEvent(event);
}

void SwitcherList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards, so the one-pixel outline isn't cut off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, Palette::surface().resolve(palette()));
    painter.setPen(QPen(Palette::separator().resolve(palette()), 1));
    painter.drawPath(shape);
}

} // namespace vantora
